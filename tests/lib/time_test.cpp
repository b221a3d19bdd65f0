// Time and date strings, frequencies and the base time, against the
// reference library's answers (time.json) and the verified examples of the
// time-string rules.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include <wfdb/wfdb.h>

#include "replay.h"

namespace {

using replay::json;

// "[HH:MM:SS dd/mm/yyyy]", or with ".mmm" after the seconds: what a time of
// day after a base time read from the clock looks like.
bool is_dated_time_of_day(const std::string &text) {
    for (const char *form : {"[##:##:## ##/##/####]", "[##:##:##.### ##/##/####]"}) {
        std::string pattern = form;
        if (text.size() != pattern.size()) continue;
        bool same = true;
        for (size_t i = 0; i < text.size() && same; i++)
            same = pattern[i] == '#' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0
                                     : pattern[i] == text[i];
        if (same) return true;
    }
    return false;
}

void expect_agrees(const json &experiment) {
    for (const auto &problem : replay::check_experiment(experiment, replay::reference_setup()))
        ADD_FAILURE() << problem;
}

// Where our library deliberately differs from the reference.
void patch_departures(json &experiment) {
    for (json &call : experiment["calls"]) {
        // Midnight without a date is a valid base time: setbasetime accepts
        // "0:0:0" (base 0, no date) instead of refusing it. What follows is
        // unchanged, since the refusal had left the base at 0 as well.
        if (call["fn"] == "setbasetime" && call["args"][0] == "0:0:0") {
            call["ret"] = 0;
            call.erase("stderr");
        }
    }
}

// A plain isigopen takes the base time from the record's header, as the
// first open of a process does: a base time set before it gives way, and
// the time strings after it are those of the record opened alone.
void patch_fresh_open(json &experiment, const json &doc) {
    if (experiment["name"] != "setbasetime then isigopen timeinfo") return;
    const json *alone = nullptr;
    for (const json &e : doc["experiments"])
        if (e["name"] == "isigopen timeinfo") alone = &e;
    ASSERT_NE(alone, nullptr);
    for (json &call : experiment["calls"])
        for (const json &same : (*alone)["calls"])
            if (same["fn"] == call["fn"] && same["args"] == call["args"]) call["ret"] = same["ret"];
}

TEST(Time, ReferenceExperiments) {
    json doc = replay::load(replay::reference_expected() + "/time.json");
    for (json &experiment : doc["experiments"]) {
        SCOPED_TRACE(experiment["name"].get<std::string>());
        patch_departures(experiment);
        patch_fresh_open(experiment, doc);
        expect_agrees(experiment);
    }
}

// setbasetime(NULL) and setbasetime("") read the clock, so the harness
// skips what those experiments return. Here they are checked for their form,
// and then replayed with the reference's clock reading given as the base
// time, which must give exactly the reference's strings.
TEST(Time, BaseTimeFromClock) {
    json doc = replay::load(replay::reference_expected() + "/time.json");
    for (json &experiment : doc["experiments"]) {
        bool from_clock = false;
        for (const json &call : experiment["calls"])
            if (call["fn"] == "setbasetime" && call.value("clock_dependent", false)) from_clock = true;
        if (!from_clock) continue;
        SCOPED_TRACE(experiment["name"].get<std::string>());

        replay::Result ours = replay::replay(experiment["calls"], replay::reference_setup());
        ASSERT_EQ(ours.calls.size(), experiment["calls"].size());
        for (size_t i = 0; i < ours.calls.size(); i++) {
            const json &want = experiment["calls"][i];
            const json &got = ours.calls[i];
            if (!want["ret"].is_string()) {
                EXPECT_EQ(got["ret"], want["ret"]) << "call " << i;
            } else if (want["ret"].get<std::string>()[0] == '[') {
                EXPECT_TRUE(is_dated_time_of_day(got["ret"].get<std::string>())) << got["ret"];
            } else {
                EXPECT_EQ(got["ret"], want["ret"]) << "call " << i;
            }
        }

        json pinned = experiment;
        for (json &call : pinned["calls"]) {
            call.erase("clock_dependent");
            if (call["fn"] == "setbasetime") call["args"][0] = "10:20:30 15/06/2021";
        }
        expect_agrees(pinned);
    }
}

// Experiments built from the verified examples of the time-string rules,
// and from what our library does where it departs from the reference.
json call(const std::string &fn, json args, json ret) {
    return json{{"fn", fn}, {"args", std::move(args)}, {"ret", std::move(ret)}};
}

// A call of a function that returns nothing.
json action(const std::string &fn, json args) { return json{{"fn", fn}, {"args", std::move(args)}}; }

TEST(Time, TimeStringExamples) {
    json at_360 = json::array({call("setsampfreq", {360}, 0)});
    struct Case {
        long t;
        const char *timstr;
        const char *mstimstr;
    };
    const Case elapsed[] = {
        {0, "    0:00", "    0:00.000"},           {1, "    0:00", "    0:00.003"},
        {540, "    0:01", "    0:01.500"},         {1296000, " 1:00:00", " 1:00:00.000"},
        {32400000, "25:00:00", "25:00:00.000"},     {-180, "    0:00", "    0:00.500"},
    };
    for (const Case &c : elapsed) {
        at_360.push_back(call("timstr", {c.t}, c.timstr));
        at_360.push_back(call("mstimstr", {c.t}, c.mstimstr));
    }
    at_360.push_back(call("setbasetime", {"08:30:00"}, 0));
    const Case of_day[] = {
        {0, "[08:30:00]", "[08:30:00.000]"},
        {-180, "[08:30:00]", "[08:30:00.500]"},
        {360, "    0:01", "    0:01.000"},
        {-20736000, "[00:30:00 1]", "[00:30:00.000 1]"},
    };
    for (const Case &c : of_day) {
        at_360.push_back(call("timstr", {c.t}, c.timstr));
        at_360.push_back(call("mstimstr", {c.t}, c.mstimstr));
    }
    at_360.push_back(call("setbasetime", {"08:30:00 25/04/1989"}, 0));
    at_360.push_back(call("timstr", {0}, "[08:30:00 25/04/1989]"));
    at_360.push_back(call("mstimstr", {-20736000}, "[00:30:00.000 26/04/1989]"));
    expect_agrees({{"calls", at_360}});

    // 100 hours at 1 Hz, and 2999 samples at 3000 Hz, whose seconds come
    // from the rounded milliseconds; so do a time of day's, where 1999
    // samples at 2000 Hz round up into the next second.
    expect_agrees({{"calls", json::array({call("timstr", {360000}, "100:00:00"),
                                          call("setsampfreq", {3000}, 0),
                                          call("timstr", {2999}, "    0:01"),
                                          call("mstimstr", {2999}, "    0:01.000"),
                                          call("setsampfreq", {2000}, 0),
                                          call("setbasetime", {"10:00:00"}, 0),
                                          call("mstimstr", {-1999}, "[10:00:01.000]"),
                                          call("mstimstr", {-1998}, "[10:00:00.999]"),
                                          call("mstimstr", {-7199999}, "[11:00:00.000]")})}});
}

// The date in a time of day is worked out from the base date on every
// call: no earlier conversion, datstr call or base time leaves its text
// behind.
TEST(Time, DateSuffixIsNeverStale) {
    json calls = json::array({
        call("setsampfreq", {360}, 0),
        call("setbasetime", {"08:30:00 25/04/1989"}, 0),
        call("mstimstr", {0}, "[08:30:00.000 25/04/1989]"),
        call("setbasetime", {"09:00:00 1/1/2000"}, 0),
        call("mstimstr", {0}, "[09:00:00.000 01/01/2000]"),
        call("setbasetime", {"09:00:00"}, 0),
        call("timstr", {0}, "[09:00:00]"),
        call("datstr", {1}, " 02/01/-4713"),
        call("timstr", {0}, "[09:00:00]"),
        call("timstr", {-31104000}, "[09:00:00 1]"),
        call("timstr", {0}, "[09:00:00]"),
    });
    expect_agrees({{"calls", calls}});

    // After earlier conversions, the clock base shows its date with the blank.
    json after = json::array({call("timstr", {0}, "    0:00"), call("setbasetime", {nullptr}, 0),
                              call("timstr", {0}, "")});
    replay::Result ours = replay::replay(after, replay::reference_setup());
    ASSERT_EQ(ours.calls.size(), 3u);
    EXPECT_TRUE(is_dated_time_of_day(ours.calls[2]["ret"].get<std::string>())) << ours.calls[2]["ret"];
}

// setbasetime keeps the base in force when it refuses a string, and
// accepts midnight without a date.
TEST(Time, BaseTimeRefusalKeepsTheBase) {
    json calls = json::array({
        call("setsampfreq", {360}, 0),
        call("setbasetime", {"10:20:30 01/02/2003"}, 0),
        json{{"fn", "setbasetime"}, {"args", {"garbage"}}, {"ret", -1},
             {"stderr", "setbasetime: incorrect time format, 'garbage'\n"}},
        call("timstr", {0}, "[10:20:30 01/02/2003]"),
        json{{"fn", "setbasetime"}, {"args", {"  junk 1"}}, {"ret", -1},
             {"stderr", "setbasetime: incorrect time format, 'junk 1'\n"}},
        call("timstr", {0}, "[10:20:30 01/02/2003]"),
        call("setbasetime", {"0:00:00"}, 0),
        call("timstr", {-360}, "    0:01"),
        call("setbasetime", {"0:0:0 0/0/0"}, 0),
        call("timstr", {0}, "    0:00"),
        call("setbasetime", {"00:00:00 01/01/2000"}, 0),
        call("timstr", {-360}, "[00:00:01 01/01/2000]"),
        // A time alone clears the date; a date alone is a base too.
        call("setbasetime", {"8:30"}, 0),
        call("timstr", {0}, "[00:08:30]"),
        call("setbasetime", {"garbage 25/04/1989"}, 0),
        call("timstr", {0}, "[00:00:00 25/04/1989]"),
    });
    expect_agrees({{"calls", calls}});
}

TEST(Time, StrtimExamples) {
    // At 360 Hz with base 08:30:00 25/04/1989.
    json calls = json::array({call("setsampfreq", {360}, 0),
                              call("setbasetime", {"08:30:00 25/04/1989"}, 0)});
    const std::pair<const char *, long> cases[] = {
        {"2:14.875", 48555},      {"143", 51480},
        {"4:02:01", 5227560},     {"0.5", 180},
        {"1e2", 36000},           {"1:2:3:4", 1340280},
        {"-5", -1799},            {"garbage", 0},
        {" \t s42", 42},          {"c350", 350},
        {"[08:30:00]", 0},        {"[13:6:0]", -5961600},
        {"[8:0:0 1]", -30456000}, {"[9:30:00 26/4/1989]", -32400000},
        {"[12:0:0 1/3/1992]", -32383800000}, {"[7:30:00]", 1295999},
        {"[08:30:00", 0},         {"f10", 10},
        {"e", 0},                 {"i", 0},
        {"o", 0},
    };
    for (const auto &[text, samples] : cases) calls.push_back(call("strtim", {text}, samples));
    // Counter values: (x - base count) * f / counter frequency.
    calls.push_back(action("setbasecount", {50}));
    calls.push_back(action("setcfreq", {100}));
    calls.push_back(call("strtim", {"c350.5"}, 1081));
    calls.push_back(call("getcfreq", json::array(), 100));
    expect_agrees({{"calls", calls}});
}

TEST(Time, Dates) {
    json calls = json::array();
    const std::pair<long, const char *> shown[] = {
        {0, " 01/01/-4713"},      {1, " 02/01/-4713"},      {2440588, " 01/01/1970"},
        {2447642, " 25/04/1989"}, {2451545, " 01/01/2000"}, {2415021, " 01/01/1900"},
        {2299161, " 15/10/1582"}, {2299160, " 04/10/1582"}, {1721424, " 01/01/1"},
        {5373485, " 01/01/10000"},
    };
    for (const auto &[day, text] : shown) calls.push_back(call("datstr", {day}, text));
    expect_agrees({{"calls", calls}});
}

// From 1 March AD 1 on, datstr and strdat are inverses (both are stateless,
// so this runs in the test process).
TEST(Time, DatesRoundTrip) {
    for (long day = 1721485; day < 2600000; day += 13) {
        std::string text = datstr(day);
        ASSERT_EQ(strdat(text.data()), day) << text;
    }
}

TEST(Time, SamplingFrequency) {
    json calls = json::array({
        call("getcfreq", json::array(), 0),
        call("setsampfreq", {250}, 0),
        call("getcfreq", json::array(), 250),
        action("setgvmode", {1}),
        call("sampfreq", {nullptr}, 250),
        call("getifreq", json::array(), 250),
        json{{"fn", "setsampfreq"}, {"args", {-0.5}}, {"ret", -1},
             {"stderr", "setsampfreq: sampling frequency must not be negative\n"}},
        call("sampfreq", {nullptr}, 250),
    });
    expect_agrees({{"calls", calls}});
}

// A frequency that is not a number, or infinite, is refused like a negative
// one: every time conversion would turn it into a meaningless count.
TEST(Time, NonFiniteFrequencyRefused) {
    ASSERT_EQ(setsampfreq(360), 0);
    EXPECT_EQ(setsampfreq(std::nan("")), -1);
    EXPECT_EQ(setsampfreq(HUGE_VAL), -1);
    EXPECT_EQ(getcfreq(), 360);
    EXPECT_STREQ(timstr(360), "    0:01");
    setsampfreq(0);
}

}  // namespace
