// Annotators against the reference library's answers and files, and the
// places where ours deliberately does better (each patch of the expected
// data says what ours does and why).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wfdb/wfdb.h>

#include "annotation_files.h"
#include "replay.h"

namespace {

using replay::json;

void expect_agrees(const json &experiment, const replay::Setup &setup) {
    for (const auto &problem : replay::check_experiment(experiment, setup)) ADD_FAILURE() << problem;
}

std::string bytes_of_file(const std::string &path) { return replay::read_file(path); }

void write_file(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// An annotation object in the layout of the reference data.
json annotation(long time, int anntyp, int subtyp = 0, int chan = 0, int num = 0,
                const char *aux = nullptr) {
    json a{{"time", time}, {"anntyp", anntyp}, {"subtyp", subtyp},
           {"chan", chan}, {"num", num},       {"aux", nullptr}};
    if (aux) a["aux"] = json{{"len", std::string(aux).size()}, {"text", aux}};
    return a;
}

// ---- the reference experiments --------------------------------------------

// gen (MIT) and aha (AHA) begin with a RHYTHM annotation at time 0. 10.5
// drops the first annotation after annopen when its time is 0 (and in AHA,
// where a rhythm change reads as a NOTE, takes it for a label); ours
// delivers it, so every read that starts right after annopen gets it
// first. It is what the reference read right after iannsettime(0).
json first_annotation(json &doc) {
    return (*replay::find_experiment(doc, "iannsettime 0"))["calls"][2]["annotation"];
}

void deliver_first(json &experiment, const json &first) {
    const std::string name = experiment["name"];
    json &c = experiment["calls"];
    auto prepend = [](json &list, const json &a) { list.insert(list.begin(), a); };
    if (name == "read_all" || name == "read_with_other_stat") {
        prepend(c[1]["annotations"], first);
        c[1]["count"] = c[1]["count"].get<int>() + 1;
    } else if (name == "count_then_read") {
        c[1]["annotation"] = first;
        c[2]["count"] = c[2]["count"].get<int>() + 1;
        c[3]["args"][0] = 0;  // the time of the first annotation read
        int n = c[4]["repeat"].get<int>() + 1;
        c[4]["repeat"] = n;
        prepend(c[4]["annotations"], first);
        c[4]["rets"] = json::array({json::array({0, n})});
    } else if (name == "iannsettime chain") {
        c[3]["annotation"] = c[2]["annotation"];
        c[2]["annotation"] = c[1]["annotation"];
        c[1]["annotation"] = first;
    } else if (name == "two_annotators") {
        c[4]["annotation"] = c[3]["annotation"];
        c[3]["annotation"] = first;
    }
}

TEST(Annotations, ReferenceAnnotators) {
    for (const char *file : {"ann_100s_atr.json", "ann_100a_atr.json", "ann_100s_gen.json",
                             "ann_100s_aha.json", "ann_100s_xyz.json"}) {
        json doc = replay::load(replay::reference_expected() + "/" + file);
        bool starts_at_zero = doc["annotator"] == "gen" || doc["annotator"] == "aha";
        json first = starts_at_zero ? first_annotation(doc) : json();
        for (json &experiment : doc["experiments"]) {
            SCOPED_TRACE(std::string(file) + ": " + experiment["name"].get<std::string>());
            if (starts_at_zero) deliver_first(experiment, first);
            expect_agrees(experiment, replay::reference_setup());
        }
    }
}

TEST(Annotations, CodeTables) {
    json doc = replay::load(replay::reference_expected() + "/codes.json");
    for (const json &experiment : doc["experiments"])
        expect_agrees(experiment, replay::reference_setup());
}

// The annotation calls of the experiment made with nothing open.
TEST(Annotations, NothingOpen) {
    json doc = replay::load(replay::reference_expected() + "/misc.json");
    json experiment = *replay::find_experiment(doc, "nothing_open");
    json kept = json::array();
    for (const json &call : experiment["calls"]) {
        std::string fn = call["fn"];
        if (fn == "getann" || fn == "putann" || fn == "iannsettime") kept.push_back(call);
    }
    ASSERT_EQ(kept.size(), 3u);
    expect_agrees(json{{"calls", kept}}, replay::reference_setup());
}

TEST(Annotations, AnnotationsAndHighResolution) {
    json doc = replay::load(replay::reference_expected() + "/sequences.json");
    expect_agrees(*replay::find_experiment(doc, "annotations_and_highres"),
                  replay::reference_setup());
}

TEST(Annotations, CorpusAnnotators) {
    for (const char *file : {"ann_100_atr.json", "ann_100_qrs.json"}) {
        json doc = replay::load(replay::corpus_expected() + "/" + file);
        for (const json &experiment : doc["experiments"]) {
            SCOPED_TRACE(std::string(file) + ": " + experiment["name"].get<std::string>());
            expect_agrees(experiment, replay::corpus_setup());
        }
    }
}

// ---- files written --------------------------------------------------------

// The write cases replayed in an empty folder: every file written must be
// the reference's byte for byte, and the readback in that folder must agree.
struct WriteCase {
    const char *name;
    const char *sorted_by;  // a case whose files stand for ours (no sorting program)
};

void expect_files_written(const json &written, const std::string &reference_dir,
                          const std::string &ours_dir) {
    for (const json &f : written) {
        std::string name = f["name"];
        std::string stored = f.value("stored_as", name);
        std::string want = bytes_of_file(reference_dir + "/" + stored);
        std::string got = bytes_of_file(ours_dir + "/" + name);
        EXPECT_EQ(replay::hex_of(got), replay::hex_of(want)) << name;
    }
}

// 10.5 runs the sortann program on a file written out of order (unless
// WFDBANNSORT=0). Ours never runs a program: it leaves the file as written
// and prints the advice that 10.5 prints with WFDBANNSORT=0.
const char kAdvice[] = "Use the command:\n  sortann -r wback -a bk\nto rearrange annotations in the correct order.\n";

TEST(Annotations, WriteCases) {
    const std::string writes = replay::reference_writes();
    for (const char *name : {"ann_mit", "ann_aha", "putann_notopen", "putann_backwards_nosort",
                             "putann_backwards_sortann", "putann_backwards_nosortann",
                             "ann_oddcodes"}) {
        SCOPED_TRACE(name);
        std::string case_dir = writes + "/" + name;
        json doc = replay::load(case_dir + "/case.json");
        json experiment = doc["experiment"];
        json readback = doc["readback"];
        std::string files_from = case_dir;
        replay::Setup setup = replay::scratch_setup(std::string("annotations/") + name);
        if (std::string(name) == "putann_backwards_nosort") setup.env["WFDBANNSORT"] = "0";

        if (std::string(name).rfind("putann_backwards", 0) == 0) {
            experiment["calls"].back()["stderr"] = kAdvice;
            json unsorted = replay::load(writes + "/putann_backwards_nosort/case.json");
            readback = unsorted["readback"];
            files_from = writes + "/putann_backwards_nosort";
        }
        // ann_mit and ann_aha start with an annotation at time 0, which ours
        // reads back (10.5 drops it; see deliver_first): in AHA as a NOTE
        // with the code written in chan and 6 aux bytes.
        if (std::string(name) == "ann_mit" || std::string(name) == "ann_aha") {
            json first = experiment["calls"][1]["args"][1];
            if (std::string(name) == "ann_aha") {
                first = annotation(0, 22, 0, first["anntyp"].get<int>());
                first["aux"] = json{{"len", 6}, {"text", "(N"}, {"hex", "284e00000000"}};
            }
            json &list = readback["calls"][1]["annotations"];
            list.insert(list.begin(), first);
            readback["calls"][1]["count"] = readback["calls"][1]["count"].get<int>() + 1;
        }

        expect_agrees(experiment, setup);
        expect_files_written(doc["files_written"], files_from, setup.working_dir);
        expect_agrees(readback, setup);
    }
}

// The reference's own annotation files gen (MIT) and aha (AHA) were written
// with putann; writing them again gives the same bytes.
TEST(Annotations, GeneratedReferenceFiles) {
    json doc = replay::load(replay::reference_expected() + "/generation.json");
    for (const char *file : {"100s.gen", "100s.aha"}) {
        SCOPED_TRACE(file);
        replay::Setup setup = replay::scratch_setup(std::string("annotations/gen_") + file);
        expect_agrees(*replay::find_experiment(doc, file), setup);
        EXPECT_EQ(replay::hex_of(bytes_of_file(setup.working_dir + "/" + file)),
                  replay::hex_of(bytes_of_file(replay::reference_records() + "/" + file)));
    }
}

// ---- fixtures: where ours departs from 10.5 -------------------------------

using fixture::Aha;
using fixture::Mit;

// A scratch folder holding the given files.
replay::Setup with_files(const std::string &name,
                         const std::vector<std::pair<std::string, std::string>> &files) {
    replay::Setup setup = replay::scratch_setup("annotations/" + name);
    for (const auto &[file, bytes] : files) write_file(setup.working_dir + "/" + file, bytes);
    return setup;
}

json open_input(const std::string &record, std::vector<std::string> names, int ret = 0) {
    json list = json::array();
    for (const auto &n : names) list.push_back(json{{"name", n}, {"stat", 0}});
    return json{{"fn", "annopen"}, {"args", {record, list, names.size()}}, {"ret", ret}};
}

json get(unsigned an, const json &a) {
    return json{{"fn", "getann"}, {"args", {an}}, {"ret", 0}, {"annotation", a}};
}

json get_fails(unsigned an, int ret, const std::string &printed = "") {
    json call{{"fn", "getann"}, {"args", {an}}, {"ret", ret}};
    if (!printed.empty()) call["stderr"] = printed;
    return call;
}

json settime(long t, int ret) { return json{{"fn", "iannsettime"}, {"args", {t}}, {"ret", ret}}; }

json experiment(std::vector<json> list) { return json{{"calls", list}}; }

// The first annotation after annopen is delivered at time 0 (10.5 drops
// it), also after a label block; only the null annotation that ends a
// label block is not. A leading null annotation at a later time arrives.
// AHA files alike, judged by the codes as written: a rhythm change at time
// 0 reads as a NOTE but is no label.
TEST(Annotations, FirstAnnotationAtTimeZero) {
    replay::Setup setup = with_files("time0", {
        {"t.plain", Mit().ann(1, 0).ann(5, 5).end().bytes},
        {"t.label", Mit().ann(22, 0).aux("hello").ann(1, 0).ann(5, 7).end().bytes},
        {"t.null", Mit().skip(3).ann(0, 1).ann(1, 2).end().bytes},
        {"t.defs", Mit().ann(22, 0).aux("42 X my type").skip(-1).ann(0, 1).ann(1, 10).end().bytes},
        {"t.aplain", Aha().ann('N', 0, 1).ann('V', 5, 5).end().bytes},
        {"t.arhythm", Aha().ann('O', 0, 28, "(N").ann('N', 9, 1).end().bytes},
        {"t.alabel", Aha().ann('O', 0, 22, "hello").ann('O', 0, 0).ann('O', 0, 28, "(N").end().bytes},
    });
    expect_agrees(experiment({open_input("t", {"plain"}), get(0, annotation(0, 1)),
                              get(0, annotation(5, 5)), get_fails(0, -1)}), setup);
    // After a rewind the labels are ordinary annotations.
    expect_agrees(experiment({open_input("t", {"label"}), get(0, annotation(0, 1)),
                              get(0, annotation(7, 5)), settime(0, 0),
                              get(0, annotation(0, 22, 0, 0, 0, "hello")), get(0, annotation(0, 1))}),
                  setup);
    expect_agrees(experiment({open_input("t", {"null"}), get(0, annotation(4, 0)),
                              get(0, annotation(6, 1))}), setup);
    json describe{{"fn", "anndesc"}, {"batch", true}, {"inputs", {42, 43}}, {"results", {"my type", nullptr}}};
    expect_agrees(experiment({open_input("t", {"defs"}), get(0, annotation(10, 1)), describe}), setup);
    auto open_aha = [](const char *name) {
        json list = json::array({json{{"name", name}, {"stat", WFDB_AHA_READ}}});
        return json{{"fn", "annopen"}, {"args", {"t", list, 1}}, {"ret", 0}};
    };
    json rhythm = annotation(0, 22, 0, 28);
    rhythm["aux"] = json{{"len", 6}, {"text", "(N"}, {"hex", "284e00000000"}};
    expect_agrees(experiment({open_aha("aplain"), get(0, annotation(0, 1, 0, 1)), get(0, annotation(5, 5, 0, 5))}),
                  setup);
    expect_agrees(experiment({open_aha("arhythm"), get(0, rhythm), get(0, annotation(9, 1, 0, 1))}), setup);
    expect_agrees(experiment({open_aha("alabel"), get(0, rhythm), get_fails(0, -1)}), setup);
}

// A code that is 0 in the file's 6-bit code field (64, -128, ...) at the
// time of the previous annotation would be the end word 0 and cut the file
// there; it goes out as a null annotation instead, and what follows stays.
TEST(Annotations, NoEndWordInMidFile) {
    replay::Setup setup = replay::scratch_setup("annotations/no_end_word");
    auto put = [](long time, int anntyp) {
        return json{{"fn", "putann"}, {"args", {0, annotation(time, anntyp)}}, {"ret", 0}};
    };
    json open{{"fn", "annopen"}, {"args", {"w", {{{"name", "a"}, {"stat", 1}}}, 1}}, {"ret", 0}};
    // Two annotations at one time, same chan and num: in order (no sorting
    // would move them), whatever the code.
    json quit{{"fn", "wfdbquit"}, {"args", json::array()}};
    expect_agrees(experiment({open, put(10, 1), put(10, 64), put(20, -128), put(30, 1), quit}), setup);
    EXPECT_EQ(replay::hex_of(bytes_of_file(setup.working_dir + "/w.a")),
              "0a04" "00ecffffffff0100" "00ec000009000100" "0a04" "0000");
    expect_agrees(experiment({open_input("w", {"a"}), get(0, annotation(10, 1)), get(0, annotation(10, 0)),
                              get(0, annotation(20, 0)), get(0, annotation(30, 1)), get_fails(0, -1)}),
                  setup);
}

// Inputs and outputs are numbered apart, in the order of the array; "+"
// keeps the annotators open and numbers the new ones after them; without
// it they are closed (outputs completed) first. ".hea" is not part of the
// record name.
TEST(Annotations, Numbering) {
    replay::Setup setup = with_files("numbering", {
        {"t.a", Mit().ann(1, 3).ann(1, 3).end().bytes},
        {"t.c", Mit().ann(5, 7).end().bytes},
    });
    json open{{"fn", "annopen"},
              {"args", {"t", {{{"name", "a"}, {"stat", 0}}, {{"name", "b"}, {"stat", 1}}, {{"name", "c"}, {"stat", 0}}}, 3}},
              {"ret", 0}};
    json put{{"fn", "putann"}, {"args", {0, annotation(4, 1)}}, {"ret", 0}};
    json put_bad{{"fn", "putann"}, {"args", {1, annotation(4, 1)}}, {"ret", -2},
                 {"stderr", "putann: can't write annotation file 1\n"}};
    json keep = open_input("+t", {"c"});
    json again = open_input("t.hea", {"b"});
    expect_agrees(experiment({open, get(0, annotation(3, 1)), get(1, annotation(7, 5)), put, put_bad, keep,
                              get(0, annotation(6, 1)), get(2, annotation(7, 5)), again, get(0, annotation(4, 1)),
                              get_fails(0, -1), get_fails(1, -2, "getann: can't read annotator 1\n")}),
                  setup);
}

// Files without their end word: every annotation read completely is
// delivered, then -3 on every call. A cut aux loses its annotation.
TEST(Annotations, MissingEndWord) {
    // One AHA record: code N, time 263, serial 1, MIT code 1.
    const unsigned char record[16] = {0, 'N', 0, 0, 7, 1, 1, 0, 0, 1};
    std::string aha_record(reinterpret_cast<const char *>(record), 16);
    replay::Setup setup = with_files("noend", {
        {"t.noend", Mit().ann(1, 3).ann(5, 2).ann(1, 5).bytes},
        {"t.halfword", Mit().ann(1, 3).bytes + "\x04"},
        {"t.cutskip", Mit().ann(1, 3).word(59u << 10).word(0).bytes},
        {"t.cutaux", (Mit().ann(1, 3).ann(5, 2).aux("abcde").bytes).substr(0, 10)},
        {"t.aha", aha_record + aha_record.substr(0, 8)},
    });
    const std::string eof = "getann: unexpected EOF in annotator ";
    json read_all{{"fn", "getann"}, {"args", {0}}, {"repeat", "until ret != 0"}};
    auto reads = [&](const char *name, std::vector<json> list) {
        json call = read_all;
        call["annotations"] = list;
        call["count"] = list.size();
        call["final_ret"] = -3;
        call["stderr"] = eof + name + "\n";
        json open = open_input("t", {name});
        if (std::string(name) == "aha")
            open["stderr"] = "warning (annopen, annotator aha, record t):\n"
                             " file appears to be in AHA format\n ... continuing under that assumption\n";
        return experiment({open, call, get_fails(0, -3, eof + name + "\n")});
    };
    expect_agrees(reads("noend", {annotation(3, 1), annotation(5, 5), annotation(10, 1)}), setup);
    expect_agrees(reads("halfword", {annotation(3, 1)}), setup);
    expect_agrees(reads("cutskip", {annotation(3, 1)}), setup);
    expect_agrees(reads("cutaux", {annotation(3, 1)}), setup);
    expect_agrees(reads("aha", {annotation(263, 1, 0, 1)}), setup);
}

// An annopen that fails part way leaves the annotators opened before the
// failing entry usable, and no slot for the failed one; the next annopen
// closes them (completing the output) and works.
TEST(Annotations, PartlyFailedAnnopen) {
    replay::Setup setup = replay::reference_setup();
    json missing = open_input("100s", {"nosuch"}, -3);
    missing["stderr"] = "annopen: can't read annotator nosuch for record 100s\n";
    json atr_first = annotation(18, 28, 0, 0, 0, "(N");
    atr_first["aux"] = json{{"len", 3}, {"text", "(N"}, {"hex", "284e00"}};
    expect_agrees(experiment({
        json{{"fn", "annopen"}, {"args", {"100s", {{{"name", "atr"}, {"stat", 0}}, {{"name", "nosuch"}, {"stat", 0}}}, 2}},
             {"ret", -3}, {"stderr", "annopen: can't read annotator nosuch for record 100s\n"}},
        get(0, atr_first), get_fails(1, -2, "getann: can't read annotator 1\n"),
        open_input("100s", {"atr", "atr"}), get(1, atr_first),
        missing, get_fails(0, -2, "getann: can't read annotator 0\n")}),
        setup);

    replay::Setup out = replay::scratch_setup("annotations/partly_failed");
    json one = annotation(10, 1);
    expect_agrees(experiment({
        json{{"fn", "annopen"}, {"args", {"w", {{{"name", "one"}, {"stat", 1}}, {{"name", "bad name"}, {"stat", 1}}}, 2}},
             {"ret", -4}, {"stderr", "init: illegal character 32 in annotator name\n"}},
        json{{"fn", "putann"}, {"args", {0, one}}, {"ret", 0}},
        json{{"fn", "putann"}, {"args", {1, one}}, {"ret", -2}, {"stderr", "putann: can't write annotation file 1\n"}},
        open_input("w", {"one"}), get(0, one), get_fails(0, -1)}), out);
    EXPECT_EQ(replay::hex_of(bytes_of_file(out.working_dir + "/w.one")), "0a040000");
}

// Annotations written out of order: no program is ever run, whatever
// WFDBANNSORT says and whatever sortann is on the PATH; the file stays as
// written, and closing it prints the advice.
TEST(Annotations, OutOfOrderNeverRunsAProgram) {
    replay::Setup setup = replay::scratch_setup("annotations/out_of_order");
    std::string bin = setup.working_dir + "/bin";
    mkdir(bin.c_str(), 0755);
    write_file(bin + "/sortann", "#!/bin/sh\ntouch \"" + setup.working_dir + "/sortann_ran\"\n");
    chmod((bin + "/sortann").c_str(), 0755);
    setup.env["PATH"] = bin + ":" + std::getenv("PATH");
    setup.env["WFDBANNSORT"] = "1";
    auto put = [](long time) {
        return json{{"fn", "putann"}, {"args", {0, annotation(time, 1)}}, {"ret", 0}};
    };
    json open_w{{"fn", "annopen"}, {"args", {"w", {{{"name", "a"}, {"stat", 1}}}, 1}}, {"ret", 0}};
    json open_v = open_w;
    open_v["args"][1][0]["name"] = "b";
    open_v["stderr"] = "Use the command:\n  sortann -r w -a a\nto rearrange annotations in the correct order.\n";
    // A repeated time, chan and num is in order; an earlier time is not.
    json close{{"fn", "oannclose"}, {"args", {0}},
               {"stderr", "Use the command:\n  sortann -r w -a b\nto rearrange annotations in the correct order.\n"}};
    expect_agrees(experiment({open_w, put(100), put(50), open_v, put(7), put(7), put(6), close,
                              json{{"fn", "wfdbquit"}, {"args", json::array()}}}),
                  setup);
    struct stat st;
    EXPECT_NE(stat((setup.working_dir + "/sortann_ran").c_str(), &st), 0) << "sortann was run";
    EXPECT_EQ(replay::hex_of(bytes_of_file(setup.working_dir + "/w.a")), "6404" "00ecffffceff0004" "0000");
    EXPECT_EQ(replay::hex_of(bytes_of_file(setup.working_dir + "/w.b")), "07040004" "00ecffffffff0004" "0000");
}

// iannsettime judges each annotator alone: one that still has annotations
// at or after t makes it succeed, whatever the annotators before it say.
TEST(Annotations, SetTimePerAnnotator) {
    replay::Setup setup = with_files("settime", {
        {"t.a1", Mit().ann(1, 2).ann(1, 2).end().bytes},
        {"t.a2", Mit().ann(1, 10).ann(1, 10).ann(1, 10).end().bytes},
    });
    expect_agrees(experiment({open_input("t", {"a1", "a2"}), settime(5, 0), get_fails(0, -1),
                              get(1, annotation(10, 1)), settime(31, -1), get_fails(1, -1),
                              settime(-4, 0), get(0, annotation(4, 1)), get(1, annotation(10, 1))}),
                  setup);
    expect_agrees(experiment({open_input("t", {"a2", "a1"}), settime(5, 0), get(0, annotation(10, 1)),
                              get_fails(1, -1)}),
                  setup);
}

// Stored times are multiplied at annopen: by the ratio of the input
// frequency to a resolution the file declares, rounding by +0.5 and
// truncating (so negative times move up by one).
TEST(Annotations, TimeScaling) {
    replay::Setup setup = with_files("scaling", {
        {"t.res", Mit().ann(22, 0).aux("## time resolution: 1000").skip(-1).ann(0, 1).skip(1000).ann(1, 0).end().bytes},
        {"t.neg", Mit().skip(-50).ann(1, 0).ann(5, 60).end().bytes},
    });
    json freq{{"fn", "setsampfreq"}, {"args", {360}}, {"ret", 0}};
    expect_agrees(experiment({freq, open_input("t", {"res"}), get(0, annotation(360, 1))}), setup);
    expect_agrees(experiment({open_input("t", {"res"}), get(0, annotation(1000, 1))}), setup);
    expect_agrees(experiment({open_input("t", {"neg"}), get(0, annotation(-49, 1)), get(0, annotation(10, 5))}),
                  setup);
}

// Runs `body` in a child process that then leaves through exit(), so the
// library's unload destructor runs as it does when a host exits.
void in_child_then_exit(const std::string &dir, const std::function<void()> &body) {
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(3);
        setenv("WFDB", ".", 1);
        body();
        std::exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
}

WFDB_Anninfo output(const char *name, int stat) { return WFDB_Anninfo{const_cast<char *>(name), stat}; }

// Output annotation files are complete when the process exits without
// closing them, and a declared time resolution comes first in the file.
TEST(Annotations, CompletedAtExit) {
    std::string dir = replay::scratch_dir("annotations/at_exit");
    in_child_then_exit(dir, [] {
        char record[] = "x";
        WFDB_Anninfo a[] = {output("mit", WFDB_WRITE), output("aha", WFDB_AHA_WRITE)};
        annopen(record, a, 2);
        WFDB_Annotation n{};
        n.time = 5;
        n.anntyp = 1;
        putann(0, &n);
        putann(1, &n);
        // An input frequency also sets the time resolution of annotators
        // opened later, which then record it at their start.
        setsampfreq(360);
        setifreq(1000);
        char again[] = "+x";
        WFDB_Anninfo r[] = {output("res", WFDB_WRITE)};
        annopen(again, r, 1);
        putann(2, &n);
    });
    EXPECT_EQ(replay::hex_of(bytes_of_file(dir + "/x.mit")), "05040000");
    std::string aha = bytes_of_file(dir + "/x.aha");
    ASSERT_EQ(aha.size(), 1024u);
    EXPECT_EQ(replay::hex_of(aha.substr(0, 17)), "004e0000050001000001000000000000ff");
    std::string res = "0058" "18fc" + replay::hex_of("## time resolution: 1000") + "00ecffffffff0100" "0504" "0000";
    EXPECT_EQ(replay::hex_of(bytes_of_file(dir + "/x.res")), res);
}

}  // namespace
