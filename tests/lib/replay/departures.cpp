// Departures of our library that the replays of several kinds of
// experiments meet alike.
#include "replay.h"

namespace replay {

void drop_differs_warnings(json &calls) {
    bool writing = false;  // output signals open
    for (json &call : calls) {
        const std::string fn = call["fn"];
        if (fn == "wfdbquit") writing = false;
        if (fn == "osigopen" || fn == "osigfopen") {
            // Outputs opened before are closed; the new ones open.
            writing = call.contains("ret") && call["ret"].is_number() && call["ret"].get<double>() > 0;
        }
        if (fn != "isigopen" || writing || !call.contains("stderr") || !call["args"][0].is_string()) continue;
        std::string record = call["args"][0];
        if (record.empty() || record[0] == '+') continue;
        if (record.size() > 4 && record.compare(record.size() - 4, 4, ".hea") == 0) record.resize(record.size() - 4);
        std::string text = call["stderr"];
        for (const char *what : {"sampling frequency", "duration"}) {
            std::string warning = "warning (init):\n record " + record + " " + what +
                                  " differs from that of previously opened record\n";
            for (size_t at; (at = text.find(warning)) != std::string::npos;) text.erase(at, warning.size());
        }
        if (text.empty())
            call.erase("stderr");
        else
            call["stderr"] = text;
    }
}

}  // namespace replay
