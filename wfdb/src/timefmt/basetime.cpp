// The base time and date of the record: setbasetime.
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include "messages.h"
#include "params.h"
#include "timefmt.h"

namespace {

// The local clock, to the second.
void base_time_from_clock() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    wfdb::RecordParams &p = wfdb::params();
    p.btime = ((local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec) * 1000L;
    std::string date = std::to_string(local.tm_mday) + "/" + std::to_string(local.tm_mon + 1) +
                       "/" + std::to_string(local.tm_year + 1900L);
    p.bdate = wfdb::parse_date(date.c_str());
}

}  // namespace

extern "C" int setbasetime(char *string) {
    if (string == nullptr || *string == '\0') {
        base_time_from_clock();
        return 0;
    }
    while (*string == ' ') string++;
    // "TIME [DATE]", split at the first blank; the caller's text is left as
    // it was.
    std::string text = string;
    std::string::size_type blank = text.find(' ');
    std::string time_part = text.substr(0, blank);
    WFDB_Time time = wfdb::parse_time(time_part.c_str(), 1000.0);
    WFDB_Date date = blank == std::string::npos ? 0 : wfdb::parse_date(text.c_str() + blank + 1);

    // A zero time without a date is a valid base (midnight) when the text
    // is a number or a bracketed time; anything else is not a time at all.
    if (time == 0 && date == 0) {
        std::string::size_type first = time_part.find_first_not_of(" \t\n\r");
        char lead = first == std::string::npos ? '\0' : time_part[first];
        if (!std::isdigit(static_cast<unsigned char>(lead)) && lead != '[') {
            // The base already in force stays in force.
            wfdb::report("setbasetime: incorrect time format, '%s'\n", string);
            return -1;
        }
    }
    wfdb::RecordParams &p = wfdb::params();
    p.btime = time;
    p.bdate = date;
    return 0;
}
