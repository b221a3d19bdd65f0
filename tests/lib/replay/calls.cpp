/*
 * Turns one call described in JSON into a real call of the WFDB library and hands its outcome back
 * as JSON. make_call finds the function's name in a table of handlers; the handler builds the C
 * arguments, makes the call and stores the return value with whatever the library filled in. Text,
 * SiginfoArray, AnninfoArray and AnnotationArg own the memory behind the pointers passed to the
 * library, so they have to live at least until the call returns. Open records and settings stay
 * inside the library between calls, so a sequence gives the expected answers only when run in its
 * order in one process.
 */
#include "calls.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <wfdb/wfdb.h>

namespace replay {
namespace {

// A string argument the library may change in place (it strips ".hea").
struct Text {
    // The zero-terminated characters behind get(). They sit on the heap, so a pointer from get()
    // stays good when the Text itself is moved, but a copy has a buffer of its own.
    std::vector<char> bytes;
    // Keeps a JSON null apart from an empty string: null is passed as a null pointer, "" as a
    // pointer to a lone terminator.
    bool null = true;
    explicit Text(const json &value) {
        if (value.is_null()) return;
        std::string b = bytes_of(value);
        bytes.assign(b.begin(), b.end());
        bytes.push_back('\0');
        null = false;
    }
    char *get() { return null ? nullptr : bytes.data(); }
};

// A string from the library in the layout of the reference data.
json text(const char *s) {
    // A null pointer becomes JSON null, so that a result of no string and a result of an empty
    // string compare as different.
    if (s == nullptr) return nullptr;
    std::string utf8;
    // Read as unsigned char, because a plain char may be signed; a byte from 0x80 up would then be
    // negative and pass the test for plain ASCII below.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; p++) {
        if (*p < 0x80) {
            utf8 += static_cast<char>(*p);
        } else {
            // Each byte from 0x80 up is taken as the code point of the same number and written as
            // two bytes of UTF-8, which a JSON string has to hold. For 0xE9: 0xC0 | 3 gives 0xC3,
            // and 0x80 | 0x29 gives 0xA9.
            utf8 += static_cast<char>(0xC0 | (*p >> 6));
            utf8 += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return utf8;
}

// The strings are copied into the result, which therefore stays valid after the structure's own
// strings are freed; filled_siginfo relies on this.
json siginfo_json(const WFDB_Siginfo &s) {
    return json{{"fname", text(s.fname)},   {"desc", text(s.desc)},     {"units", text(s.units)},
                {"gain", s.gain},           {"initval", s.initval},     {"group", s.group},
                {"fmt", s.fmt},             {"spf", s.spf},             {"bsize", s.bsize},
                {"adcres", s.adcres},       {"adczero", s.adczero},     {"baseline", s.baseline},
                {"nsamp", s.nsamp},         {"cksum", s.cksum}};
}

// Siginfo arrays built from the reference's objects, with their strings.
struct SiginfoArray {
    // Each item's fname, desc and units point into the buffers of `strings`. The two vectors must
    // stay together: a copied SiginfoArray would have items that still point into the strings of
    // the one it was copied from, while a move takes the buffers along.
    std::vector<WFDB_Siginfo> items;
    std::vector<Text> strings;
    WFDB_Siginfo *get() { return items.empty() ? nullptr : items.data(); }
};

// Builds one item per object of the list, with every field required in the object. A null list and
// an empty one both end as a null pointer from get().
SiginfoArray siginfo_array(const json &list) {
    SiginfoArray array;
    if (list.is_null()) return array;
    // Three strings per item, reserved at once so that the vector does not grow while pointers
    // taken from its elements are being stored.
    array.strings.reserve(list.size() * 3);
    for (const json &o : list) {
        // Value-initialized, so a member of the structure that is not set below is zero instead of
        // indeterminate.
        WFDB_Siginfo s{};
        array.strings.emplace_back(o["fname"]);
        s.fname = array.strings.back().get();
        array.strings.emplace_back(o["desc"]);
        s.desc = array.strings.back().get();
        array.strings.emplace_back(o["units"]);
        s.units = array.strings.back().get();
        s.gain = o["gain"].get<double>();
        s.initval = o["initval"].get<int>();
        s.group = o["group"].get<unsigned>();
        s.fmt = o["fmt"].get<int>();
        s.spf = o["spf"].get<int>();
        s.bsize = o["bsize"].get<int>();
        s.adcres = o["adcres"].get<int>();
        s.adczero = o["adczero"].get<int>();
        s.baseline = o["baseline"].get<int>();
        s.nsamp = o["nsamp"].get<long>();
        s.cksum = o["cksum"].get<int>();
        array.items.push_back(s);
    }
    return array;
}

// The caller's array of isigopen/osigopen: filled elements out, and the
// library's deep copies of the strings released.
json filled_siginfo(std::vector<WFDB_Siginfo> &array, int ret, int nsig, bool deep) {
    json out = json::array();
    // The smaller of the return value and the array size given by the caller. With ret 3 and nsig
    // 2 two elements are listed; a negative value of either gives an empty list.
    int n = ret < nsig ? ret : nsig;
    if (n < 0) n = 0;
    for (int i = 0; i < n; i++) out.push_back(siginfo_json(array[static_cast<size_t>(i)]));
    // Freed only after the loop above has copied the strings into `out`. The caller passes false
    // for `deep` when the elements hold no strings it has to release.
    if (deep) {
        for (int i = 0; i < n; i++) {
            std::free(array[static_cast<size_t>(i)].fname);
            std::free(array[static_cast<size_t>(i)].desc);
            std::free(array[static_cast<size_t>(i)].units);
        }
    }
    return out;
}

// An aux string starts with a length byte, followed by the text. The length and the text are
// reported separately, since the text may contain a zero or run on beyond the stated length.
json aux_json(const unsigned char *aux) {
    if (aux == nullptr) return nullptr;
    size_t len = aux[0];
    std::string t;
    // Goes one byte beyond the stated length, to the place of the terminator, so that a text which
    // does not end there is noticed. With length 3, "abc" and a zero gives 3 characters, while
    // "abcd" gives 4 and no longer matches.
    for (size_t i = 1; i <= len + 1 && aux[i] != 0; i++) t += static_cast<char>(aux[i]);
    json out{{"len", len}, {"text", text(t.c_str())}};
    // The text alone does not describe the bytes when its size differs from the length. With
    // length 3 and the bytes a, b, 0 the text is "ab", so the three bytes are added in hex as
    // well.
    if (t.size() != len)
        out["hex"] = hex_of(std::string(reinterpret_cast<const char *>(aux) + 1, len));
    return out;
}

// anntyp goes through signed char because the signedness of a plain char depends on the platform:
// the byte 0xFF is reported as -1 everywhere, not as 255 on some machines.
json annotation_json(const WFDB_Annotation &a) {
    return json{{"time", a.time},     {"anntyp", static_cast<int>(static_cast<signed char>(a.anntyp))},
                {"subtyp", a.subtyp}, {"chan", a.chan},
                {"num", a.num},       {"aux", aux_json(a.aux)}};
}

// An annotation to pass to the library, with the bytes its aux pointer refers to. The pointer
// leads into this object's own vector, so a copy's annotation would still refer to the bytes of
// the source object.
struct AnnotationArg {
    WFDB_Annotation annotation{};
    std::vector<unsigned char> aux;
    explicit AnnotationArg(const json &o) {
        annotation.time = o["time"].get<long>();
        annotation.anntyp = static_cast<char>(o["anntyp"].get<int>());
        annotation.subtyp = static_cast<signed char>(o["subtyp"].get<int>());
        annotation.chan = static_cast<unsigned char>(o["chan"].get<int>());
        annotation.num = static_cast<signed char>(o["num"].get<int>());
        const json &a = o["aux"];
        // Without an aux string the pointer stays null, as the initializer of `annotation` left
        // it.
        if (a.is_null()) return;
        // The length byte comes from the call and is not computed from the text, so a call can
        // state a length that does not match. Length 2 with the text "abc" gives the bytes 2, a,
        // b, c, 0.
        size_t len = a["len"].get<size_t>();
        std::string body = a.contains("hex") ? bytes_of_hex(a["hex"].get<std::string>())
                                             : bytes_of(a["text"]);
        // The length has one byte, so it can be 0 to 255; a larger number would keep only its low
        // eight bits.
        aux.push_back(static_cast<unsigned char>(len));
        aux.insert(aux.end(), body.begin(), body.end());
        aux.push_back(0);
        // Taken last, when the vector is complete: an earlier push_back or insert could have moved
        // the bytes and left the pointer dangling.
        annotation.aux = aux.data();
    }
};

// Run-length encoding of results: [[value, times], ...].
void add_ret(json &rets, int value) {
    // Only the last pair is looked at, so equal values with another one between them stay separate
    // and the order of the results is kept. The results 2, 2, 2, -1 become [[2, 3], [-1, 1]].
    if (!rets.empty() && rets.back()[0] == value) {
        rets.back()[1] = rets.back()[1].get<long>() + 1;
    } else {
        rets.push_back(json::array({value, 1}));
    }
}

// The first n values separated by single spaces, with a newline at the end. For n = 0 the line is
// just the newline, so the number of lines still equals the number of reads.
std::string row_text(const std::vector<WFDB_Sample> &values, size_t n) {
    std::string line;
    for (size_t i = 0; i < n; i++) {
        if (i) line += ' ';
        line += std::to_string(values[i]);
    }
    line += '\n';
    return line;
}

// Serves getvec and getframe, which differ here only in the function called and in how the width
// of a row is asked for. The "repeat" field selects the form: read until a result of 0 or less,
// read a fixed number of times, or, when it is absent, read once.
json read_samples(const json &call, bool frames) {
    // Asks the library each time instead of keeping the number, so a row is always taken at the
    // width in force after its read.
    auto width = [frames]() {
        int n = frames ? wfdb_getframe_size() : wfdb_getvec_size();
        // A size of zero or less becomes 0; a negative int converted straight to size_t would turn
        // into a huge buffer size.
        return static_cast<size_t>(n > 0 ? n : 0);
    };
    auto read = [frames](WFDB_Sample *v) { return frames ? getframe(v) : getvec(v); };
    json out;
    // One element more than the width, so the library gets a valid pointer even when the width is
    // 0.
    std::vector<WFDB_Sample> buffer(width() + 1);
    if (call.value("repeat", json()) == "until ret <= 0") {
        // Long reads may stop after `cap` calls, and may only be counted.
        const long cap = call.value("cap", 0L);
        const bool counting = call.value("counting_only", false);
        std::string rows;
        long count = 0;
        int ret = 0;
        for (;;) {
            // Tested before the read, so a capped run makes exactly `cap` calls and no read is
            // consumed without being counted. A cap of 0, also the default, means no limit. In a
            // capped run final_ret is the positive result of the last read.
            if (cap > 0 && count >= cap) {
                out["capped"] = true;
                break;
            }
            // The read that ends the loop is not counted: ten good reads followed by -1 give a
            // count of 10 and a final_ret of -1.
            if ((ret = read(buffer.data())) <= 0) break;
            count++;
            if (!counting) rows += row_text(buffer, width());
        }
        out["count"] = count;
        out["final_ret"] = ret;
        if (!counting) out["rows_text"] = rows;
    } else if (call.value("repeat", json()).is_number()) {
        json rets = json::array(), vectors = json::array();
        for (long i = 0; i < call["repeat"].get<long>(); i++) {
            // Fitted to the current width before every read, because the width may have changed
            // since the previous one.
            buffer.resize(width() + 1);
            int ret = read(buffer.data());
            add_ret(rets, ret);
            // The loop goes on after a failed read, which shows what further calls return at the
            // end of the data. A failed read adds null, so that entry i of `vectors` belongs to
            // call i: the results 2, -1, -1 give one vector and two nulls.
            if (ret > 0) {
                json v = json::array();
                for (size_t k = 0; k < width(); k++) v.push_back(buffer[k]);
                vectors.push_back(v);
            } else {
                vectors.push_back(nullptr);
            }
        }
        out["rets"] = rets;
        out["vectors"] = vectors;
    } else {
        int ret = read(buffer.data());
        out["ret"] = ret;
        if (ret > 0) {
            json v = json::array();
            for (size_t i = 0; i < width(); i++) v.push_back(buffer[i]);
            out["vector"] = v;
        }
    }
    return out;
}

// Works as read_samples does, except that getann reports success with 0, so the loop runs while
// the result is 0 and not while it is positive.
json read_annotations(const json &call) {
    WFDB_Annotator an = call["args"][0].get<unsigned>();
    json out;
    WFDB_Annotation a{};
    const json &repeat = call.value("repeat", json());
    if (repeat.is_string()) {
        // Any text in "repeat" reads to the end; only this exact one also lists the annotations.
        // Other texts yield the count and the final result alone, which keeps long files out of
        // the output.
        bool listed = repeat.get<std::string>() == "until ret != 0";
        json list = json::array();
        long count = 0;
        int ret;
        while ((ret = getann(an, &a)) == 0) {
            count++;
            // Converted before the next getann, which writes into the same structure.
            // annotation_json copies the aux bytes, so the list does not depend on what the
            // library does with them later.
            if (listed) list.push_back(annotation_json(a));
        }
        if (listed) out["annotations"] = list;
        out["count"] = count;
        out["final_ret"] = ret;
    } else if (repeat.is_number()) {
        json list = json::array(), rets = json::array();
        for (long i = 0; i < repeat.get<long>(); i++) {
            int ret = getann(an, &a);
            add_ret(rets, ret);
            // A failed read leaves a null in the list, so the position of an entry is the number
            // of its call.
            list.push_back(ret == 0 ? annotation_json(a) : json());
        }
        out["annotations"] = list;
        out["rets"] = rets;
    } else {
        int ret = getann(an, &a);
        out["ret"] = ret;
        if (ret == 0) out["annotation"] = annotation_json(a);
    }
    return out;
}

// Reads the layout that row_text writes: one row per line, numbers separated by spaces. An empty
// line gives an empty row, and a line is read up to the first field that is not a number.
std::vector<std::vector<WFDB_Sample>> rows_of(const std::string &path) {
    std::vector<std::vector<WFDB_Sample>> rows;
    std::istringstream lines(read_file(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<WFDB_Sample> row;
        long v;
        while (fields >> v) row.push_back(static_cast<WFDB_Sample>(v));
        rows.push_back(row);
    }
    return rows;
}

// With "repeat" set to "once per row" each row goes to putvec in turn and the results are
// run-length encoded; otherwise the single row is the call's first argument.
json write_samples(const json &call, const CallContext &context) {
    json out;
    if (call.value("repeat", json()) == "once per row") {
        // Rows listed in the call, or in a file of rows.
        std::vector<std::vector<WFDB_Sample>> rows;
        if (call["rows"].is_array()) {
            for (const json &r : call["rows"]) rows.push_back(r.get<std::vector<WFDB_Sample>>());
        } else {
            // A string in "rows" names a file relative to the data directory of the setup.
            rows = rows_of(context.setup.data_dir + "/" + call["rows"].get<std::string>());
        }
        json rets = json::array();
        for (auto &row : rows) {
            // The added elements are zeros. putvec is given no length and takes as many values as
            // there are output samples to write, so a row that is shorter than that is continued
            // with zeros.
            row.resize(row.size() + 64);  // room beyond the row, as a caller's buffer has
            add_ret(rets, putvec(row.data()));
        }
        out["count"] = rows.size();
        out["rets"] = rets;
    } else {
        std::vector<WFDB_Sample> row;
        for (const json &v : call["args"][0]) row.push_back(v.get<int>());
        // The same spare room as in the loop above, for the same reason.
        row.resize(row.size() + 64);
        out["ret"] = putvec(row.data());
    }
    return out;
}

// A stateless function, called once per input of a batch, or once with
// its argument.
template <typename Fn>
json batch(const json &call, Fn fn) {
    // A single call reports its answer under "ret". A batch reports the bare answers under
    // "results", in the order of "inputs", so that an answer is matched to its input by position.
    if (!call.value("batch", false)) return json{{"ret", fn(call["args"][0])}};
    json results = json::array();
    for (const json &input : call["inputs"]) results.push_back(fn(input));
    return json{{"results", results}};
}

json cal_json(const WFDB_Calinfo &c) {
    return json{{"low", c.low},          {"high", c.high},   {"scale", c.scale},
                {"sigtype", text(c.sigtype)}, {"units", text(c.units)}, {"caltype", c.caltype}};
}

// The caller's annotator list of annopen and wfdbinit, with its strings.
struct AnninfoArray {
    // Owns the characters that the name pointers in `infos` refer to, so both vectors have to live
    // until the library call is over.
    std::vector<Text> names;
    std::vector<WFDB_Anninfo> infos;
    explicit AnninfoArray(const json &list) {
        if (list.is_null()) return;
        // One slot per annotator, so that the elements stay where they are while the pointers into
        // them are collected.
        names.reserve(list.size());
        for (const json &a : list) {
            names.emplace_back(a["name"]);
            infos.push_back(WFDB_Anninfo{names.back().get(), a["stat"].get<int>()});
        }
    }
    // Null for a null list and for an empty one; the count of annotators is passed separately by
    // the handlers and is not checked against the list.
    WFDB_Anninfo *get() { return infos.empty() ? nullptr : infos.data(); }
};

// For functions that take one int and return one number. The int is read from the JSON input here,
// so the library function can be passed as it is.
template <typename Fn>
json code_batch(const json &call, Fn fn) {
    return batch(call, [fn](const json &in) { return json(fn(in.get<int>())); });
}

// The result object of a function whose only outcome is its return value.
json status(int ret) { return json{{"ret", ret}}; }

using Handler = std::function<json(const json &call, const json &args, CallContext &)>;

// The table is built on the first call and kept for the life of the process. A handler reads the
// arguments by position, in the order of the C function's parameters; one for a function without a
// result returns an empty object, so the absence of "ret" is itself part of the answer.
const std::map<std::string, Handler> &handlers() {
    static const std::map<std::string, Handler> table = {
        {"isigopen",
         [](const json &, const json &args, CallContext &) {
             // The Text belongs to the handler, so a record name that the library shortens in
             // place changes neither the JSON of the call nor a later call.
             Text record(args[0]);
             int nsig = args[2].get<int>();
             json out;
             // A null array in the call is passed as a null pointer, and there is nothing to list
             // afterwards. This differs from an array with nsig 0, which gets a valid pointer.
             if (args[1].is_null()) {
                 out["ret"] = isigopen(record.get(), nullptr, nsig);
                 return out;
             }
             // nsig may be negative, so the array is sized by its absolute value: -2 gives 3
             // elements. The extra element makes the pointer valid for nsig 0 too.
             std::vector<WFDB_Siginfo> array(static_cast<size_t>(nsig > 0 ? nsig : -nsig) + 1);
             int ret = isigopen(record.get(), array.data(), nsig);
             out["ret"] = ret;
             // The strings are released only for a positive nsig. For a negative one
             // filled_siginfo takes nsig as the smaller number, raises it to 0 and returns an
             // empty list.
             if (ret >= 0) out["siginfo"] = filled_siginfo(array, ret, nsig, nsig > 0);
             return out;
         }},
        {"isigsettime",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", isigsettime(args[0].get<long>())}};
         }},
        {"isgsettime",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", isgsettime(args[0].get<unsigned>(), args[1].get<long>())}};
         }},
        {"getvec", [](const json &call, const json &, CallContext &) { return read_samples(call, false); }},
        {"getframe", [](const json &call, const json &, CallContext &) { return read_samples(call, true); }},
        {"setgvmode",
         [](const json &, const json &args, CallContext &) {
             setgvmode(args[0].get<int>());
             return json::object();
         }},
        {"getgvmode", [](const json &, const json &, CallContext &) { return json{{"ret", getgvmode()}}; }},
        {"getspf", [](const json &, const json &, CallContext &) { return json{{"ret", getspf()}}; }},
        {"getifreq", [](const json &, const json &, CallContext &) { return json{{"ret", getifreq()}}; }},
        {"setifreq",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", setifreq(args[0].get<double>())}};
         }},
        {"sampfreq",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             return json{{"ret", sampfreq(record.get())}};
         }},
        {"setsampfreq",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", setsampfreq(args[0].get<double>())}};
         }},
        {"setbasetime",
         [](const json &, const json &args, CallContext &) {
             Text s(args[0]);
             return json{{"ret", setbasetime(s.get())}};
         }},
        {"setbasecount",
         [](const json &, const json &args, CallContext &) {
             setbasecount(args[0].get<double>());
             return json::object();
         }},
        {"getbasecount", [](const json &, const json &, CallContext &) { return json{{"ret", getbasecount()}}; }},
        {"setcfreq",
         [](const json &, const json &args, CallContext &) {
             setcfreq(args[0].get<double>());
             return json::object();
         }},
        {"getcfreq", [](const json &, const json &, CallContext &) { return json{{"ret", getcfreq()}}; }},
        {"timstr",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", text(timstr(args[0].get<long>()))}};
         }},
        {"mstimstr",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", text(mstimstr(args[0].get<long>()))}};
         }},
        {"strtim",
         [](const json &, const json &args, CallContext &) {
             Text s(args[0]);
             return json{{"ret", strtim(s.get())}};
         }},
        {"datstr",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", text(datstr(args[0].get<long>()))}};
         }},
        {"strdat",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) {
                 Text s(in);
                 return json(strdat(s.get()));
             });
         }},
        {"anndesc",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) { return text(anndesc(in.get<int>())); });
         }},
        {"ecgstr",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) { return text(ecgstr(in.get<int>())); });
         }},
        {"strecg",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) {
                 Text s(in);
                 return json(strecg(s.get()));
             });
         }},
        {"aduphys",
         [](const json &call, const json &, CallContext &) {
             // The signal number is a field of the call, shared by the whole batch; the inputs, or
             // the first argument of a single call, hold only the value to convert. The three
             // conversions below follow the same scheme.
             WFDB_Signal s = call["signal"].get<unsigned>();
             return batch(call, [s](const json &in) { return json(aduphys(s, in.get<int>())); });
         }},
        {"physadu",
         [](const json &call, const json &, CallContext &) {
             WFDB_Signal s = call["signal"].get<unsigned>();
             return batch(call, [s](const json &in) { return json(physadu(s, in.get<double>())); });
         }},
        {"muvadu",
         [](const json &call, const json &, CallContext &) {
             WFDB_Signal s = call["signal"].get<unsigned>();
             return batch(call, [s](const json &in) { return json(muvadu(s, in.get<int>())); });
         }},
        {"adumuv",
         [](const json &call, const json &, CallContext &) {
             WFDB_Signal s = call["signal"].get<unsigned>();
             return batch(call, [s](const json &in) { return json(adumuv(s, in.get<int>())); });
         }},
        {"getinfo",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             return json{{"ret", text(getinfo(record.get()))}};
         }},
        {"putinfo",
         [](const json &, const json &args, CallContext &) {
             Text s(args[0]);
             return json{{"ret", putinfo(s.get())}};
         }},
        {"setinfo",
         [](const json &, const json &args, CallContext &) {
             Text s(args[0]);
             return json{{"ret", setinfo(s.get())}};
         }},
        {"annopen",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             // The annotator list owns its names until annopen has returned, while the count comes
             // from the call as a separate argument.
             AnninfoArray annotators(args[1]);
             return json{{"ret", annopen(record.get(), annotators.get(), args[2].get<unsigned>())}};
         }},
        {"getann", [](const json &call, const json &, CallContext &) { return read_annotations(call); }},
        {"putann",
         [](const json &, const json &args, CallContext &) {
             // The annotation and its aux bytes exist only for the duration of putann. The
             // ungetann handler, by contrast, has to keep them.
             AnnotationArg a(args[1]);
             return json{{"ret", putann(args[0].get<unsigned>(), &a.annotation)}};
         }},
        {"iannsettime",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", iannsettime(args[0].get<long>())}};
         }},
        {"iannclose",
         [](const json &, const json &args, CallContext &) {
             iannclose(args[0].get<unsigned>());
             return json::object();
         }},
        {"oannclose",
         [](const json &, const json &args, CallContext &) {
             oannclose(args[0].get<unsigned>());
             return json::object();
         }},
        {"osigopen",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             unsigned nsig = args[2].get<unsigned>();
             json out;
             if (args[1].is_null()) {
                 out["ret"] = osigopen(record.get(), nullptr, nsig);
                 return out;
             }
             // One element more than nsig, so the pointer is valid for nsig 0; a null array is
             // handled by the branch above.
             std::vector<WFDB_Siginfo> array(nsig + 1);
             int ret = osigopen(record.get(), array.data(), nsig);
             out["ret"] = ret;
             // The element strings are always released here, as nsig is unsigned and has no
             // negative form as in isigopen.
             if (ret >= 0) out["siginfo"] = filled_siginfo(array, ret, static_cast<int>(nsig), true);
             return out;
         }},
        {"osigfopen",
         [](const json &, const json &args, CallContext &) {
             // A null list becomes a null pointer, which together with an nsig of 0 is the form of
             // the call that closes the output signals.
             SiginfoArray array = siginfo_array(args[0]);
             return json{{"ret", osigfopen(array.get(), args[1].get<unsigned>())}};
         }},
        {"putvec",
         [](const json &call, const json &, CallContext &context) { return write_samples(call, context); }},
        {"newheader",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             return json{{"ret", newheader(record.get())}};
         }},
        {"setheader",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             SiginfoArray array = siginfo_array(args[1]);
             return json{{"ret", setheader(record.get(), array.get(), args[2].get<unsigned>())}};
         }},
        {"wfdbsetstart",
         [](const json &, const json &args, CallContext &) {
             wfdbsetstart(args[0].get<unsigned>(), args[1].get<long>());
             return json::object();
         }},
        {"wfdbgetstart",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", wfdbgetstart(args[0].get<unsigned>())}};
         }},
        {"getwfdb", [](const json &, const json &, CallContext &) { return json{{"ret", text(getwfdb())}}; }},
        {"setwfdb",
         [](const json &, const json &args, CallContext &) {
             Text s(args[0]);
             setwfdb(s.get());
             return json::object();
         }},
        {"wfdbfile",
         [](const json &, const json &args, CallContext &) {
             Text type(args[0]), record(args[1]);
             return json{{"ret", text(wfdbfile(type.get(), record.get()))}};
         }},
        {"wfdbquit",
         [](const json &, const json &, CallContext &) {
             wfdbquit();
             return json::object();
         }},
        {"wfdbgetskew",
         [](const json &, const json &args, CallContext &) {
             return status(wfdbgetskew(args[0].get<unsigned>()));
         }},
        {"wfdbsetiskew",
         [](const json &, const json &args, CallContext &) {
             wfdbsetiskew(args[0].get<unsigned>(), args[1].get<int>());
             return json::object();
         }},
        {"wfdbsetskew",
         [](const json &, const json &args, CallContext &) {
             wfdbsetskew(args[0].get<unsigned>(), args[1].get<int>());
             return json::object();
         }},
        {"wfdbputprolog",
         [](const json &, const json &args, CallContext &) {
             Text prolog(args[0]);
             return status(wfdbputprolog(prolog.get(), args[1].get<long>(), args[2].get<unsigned>()));
         }},
        {"setibsize",
         [](const json &, const json &args, CallContext &) { return status(setibsize(args[0].get<int>())); }},
        {"setobsize",
         [](const json &, const json &args, CallContext &) { return status(setobsize(args[0].get<int>())); }},
        {"findsig",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) {
                 Text name(in);
                 return json(findsig(name.get()));
             });
         }},
        {"sample",
         [](const json &, const json &args, CallContext &) {
             return status(sample(args[0].get<unsigned>(), args[1].get<long>()));
         }},
        {"sample_valid", [](const json &, const json &, CallContext &) { return status(sample_valid()); }},
        {"tnextvec",
         [](const json &, const json &args, CallContext &) {
             return json{{"ret", tnextvec(args[0].get<unsigned>(), args[1].get<long>())}};
         }},
        {"getseginfo",
         [](const json &, const json &, CallContext &) {
             // The caller's pointer is preset, so that "unchanged" shows.
             static WFDB_Seginfo preset;
             // After the call the pointer can be null, still the address of `preset`, or the
             // address of something the library supplied. These three outcomes are told apart by
             // comparing addresses.
             WFDB_Seginfo *segments = &preset;
             int ret = getseginfo(&segments);
             json out{{"ret", ret}};
             out["pointer_set_to"] = segments == nullptr ? "NULL" : segments == &preset ? "unchanged" : "array";
             // The segments are read only when the library has replaced the pointer; going by the
             // return value alone could read `preset` as if it were an array.
             if (segments != nullptr && segments != &preset && ret > 0) {
                 json list = json::array();
                 for (int i = 0; i < ret; i++)
                     list.push_back(json{{"recname", text(segments[i].recname)},
                                         {"nsamp", segments[i].nsamp},
                                         {"samp0", segments[i].samp0}});
                 out["segments"] = list;
             }
             return out;
         }},
        {"setmsheader",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             std::vector<Text> names;
             std::vector<char *> pointers;
             if (!args[1].is_null()) {
                 // Reserved for all names, since `pointers` collects an address from each one as
                 // soon as it has been added.
                 names.reserve(args[1].size());
                 for (const json &n : args[1]) {
                     names.emplace_back(n);
                     pointers.push_back(names.back().get());
                 }
             }
             // A null list is passed as a null pointer, whereas an empty list passes whatever
             // data() gives for an empty vector. The number of segments is the call's own
             // argument, not the size of the list.
             return status(setmsheader(record.get(), args[1].is_null() ? nullptr : pointers.data(),
                                       args[2].get<unsigned>()));
         }},
        {"wfdbinit",
         [](const json &, const json &args, CallContext &) {
             Text record(args[0]);
             AnninfoArray annotators(args[1]);
             // The arguments are in the order of wfdbinit: record, annotators, their number,
             // signal array, number of signals.
             int nsig = args[4].get<int>();
             json out;
             if (args[3].is_null()) {
                 out["ret"] = wfdbinit(record.get(), annotators.get(), args[2].get<unsigned>(), nullptr,
                                       static_cast<unsigned>(nsig));
                 return out;
             }
             std::vector<WFDB_Siginfo> array(static_cast<size_t>(nsig) + 1);
             int ret = wfdbinit(record.get(), annotators.get(), args[2].get<unsigned>(), array.data(),
                                static_cast<unsigned>(nsig));
             out["ret"] = ret;
             // The signal list appears only for a positive result. This differs from isigopen and
             // osigopen, where a result of 0 gives an empty list.
             if (ret > 0) out["siginfo"] = filled_siginfo(array, ret, nsig, true);
             return out;
         }},
        {"ungetann",
         [](const json &, const json &args, CallContext &) {
             // Pushed annotations keep pointing at their aux: it lives on.
             static std::vector<std::unique_ptr<AnnotationArg>> kept;
             // Held through a pointer so that the address of the annotation passed below stays the
             // same when the vector grows. Entries are never removed, so they last until the
             // process ends.
             kept.push_back(std::make_unique<AnnotationArg>(args[1]));
             return status(ungetann(args[0].get<unsigned>(), &kept.back()->annotation));
         }},
        {"annstr",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) { return text(annstr(in.get<int>())); });
         }},
        {"strann",
         [](const json &call, const json &, CallContext &) {
             return batch(call, [](const json &in) {
                 Text s(in);
                 return json(strann(s.get()));
             });
         }},
        {"setannstr",
         [](const json &, const json &args, CallContext &) {
             Text s(args[1]);
             return status(setannstr(args[0].get<int>(), s.get()));
         }},
        {"setanndesc",
         [](const json &, const json &args, CallContext &) {
             Text s(args[1]);
             return status(setanndesc(args[0].get<int>(), s.get()));
         }},
        {"setecgstr",
         [](const json &, const json &args, CallContext &) {
             Text s(args[1]);
             return status(setecgstr(args[0].get<int>(), s.get()));
         }},
        {"setafreq",
         [](const json &, const json &args, CallContext &) {
             setafreq(args[0].get<double>());
             return json::object();
         }},
        {"getafreq", [](const json &, const json &, CallContext &) { return json{{"ret", getafreq()}}; }},
        {"wfdb_isann", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_isann); }},
        {"wfdb_isqrs", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_isqrs); }},
        {"wfdb_map1", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_map1); }},
        {"wfdb_map2", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_map2); }},
        {"wfdb_annpos", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_annpos); }},
        {"wfdb_ammap", [](const json &call, const json &, CallContext &) { return code_batch(call, wfdb_ammap); }},
        {"wfdb_mamap",
         [](const json &call, const json &, CallContext &) {
             // Each input is a pair of numbers. In a single call the first argument must itself be
             // such a pair, so the arguments look like [[1, 0]] and not [1, 0].
             return batch(call, [](const json &in) { return json(wfdb_mamap(in[0].get<int>(), in[1].get<int>())); });
         }},
        {"wfdb_setisqrs",
         [](const json &, const json &args, CallContext &) {
             return status(wfdb_setisqrs(args[0].get<int>(), args[1].get<int>()));
         }},
        {"wfdb_setmap1",
         [](const json &, const json &args, CallContext &) {
             return status(wfdb_setmap1(args[0].get<int>(), args[1].get<int>()));
         }},
        {"wfdb_setmap2",
         [](const json &, const json &args, CallContext &) {
             return status(wfdb_setmap2(args[0].get<int>(), args[1].get<int>()));
         }},
        {"wfdb_setannpos",
         [](const json &, const json &args, CallContext &) {
             return status(wfdb_setannpos(args[0].get<int>(), args[1].get<int>()));
         }},
        {"calopen",
         [](const json &, const json &args, CallContext &) {
             Text name(args[0]);
             return status(calopen(name.get()));
         }},
        {"newcal",
         [](const json &, const json &args, CallContext &) {
             Text name(args[0]);
             return status(newcal(name.get()));
         }},
        {"getcal",
         [](const json &, const json &args, CallContext &) {
             Text desc(args[0]), units(args[1]);
             WFDB_Calinfo cal{};
             int ret = getcal(desc.get(), units.get(), &cal);
             json out{{"ret", ret}};
             // The structure is reported only after success; after a failure its members may still
             // be the zeros it was initialized with. cal_json copies the strings, so the result
             // does not hold pointers into the library.
             if (ret == 0) out["cal"] = cal_json(cal);
             return out;
         }},
        {"putcal",
         [](const json &, const json &args, CallContext &) {
             // Named variables instead of temporaries, because `cal` holds pointers into them
             // until putcal has returned.
             Text sigtype(args[0]["sigtype"]), units(args[0]["units"]);
             WFDB_Calinfo cal{};
             cal.low = args[0]["low"].get<double>();
             cal.high = args[0]["high"].get<double>();
             cal.scale = args[0]["scale"].get<double>();
             cal.sigtype = sigtype.get();
             cal.units = units.get();
             cal.caltype = args[0]["caltype"].get<int>();
             return status(putcal(&cal));
         }},
        {"flushcal",
         [](const json &, const json &, CallContext &) {
             flushcal();
             return json::object();
         }},
        {"wfdbmemerr",
         [](const json &, const json &args, CallContext &) {
             wfdbmemerr(args[0].get<int>());
             return json::object();
         }},
        {"wfdbversion", [](const json &, const json &, CallContext &) { return json{{"ret", text(wfdbversion())}}; }},
        {"wfdbcflags", [](const json &, const json &, CallContext &) { return json{{"ret", text(wfdbcflags())}}; }},
        {"wfdbldflags", [](const json &, const json &, CallContext &) { return json{{"ret", text(wfdbldflags())}}; }},
        {"wfdbdefwfdb", [](const json &, const json &, CallContext &) { return json{{"ret", text(wfdbdefwfdb())}}; }},
        {"wfdbdefwfdbcal",
         [](const json &, const json &, CallContext &) { return json{{"ret", text(wfdbdefwfdbcal())}}; }},
        {"wfdbflush",
         [](const json &, const json &, CallContext &) {
             wfdbflush();
             return json::object();
         }},
    };
    return table;
}

}  // namespace

// Carries out one call and returns its outcome together with the function's name. The context is
// passed on to the handler, and write_samples uses it to find files of rows.
json make_call(const json &call, CallContext &context) {
    const std::string fn = call["fn"].get<std::string>();
    auto found = handlers().find(fn);
    // An unknown name throws instead of giving a result, so a call that no handler covers cannot
    // pass for one that was carried out.
    if (found == handlers().end()) throw std::runtime_error("no handler for " + fn);
    // A call without "args" gets an empty array, which suits functions without parameters. The
    // handlers read their arguments by position without checking the number, so a call has to
    // supply every one that its handler uses.
    json args = call.value("args", json::array());
    json out = found->second(call, args, context);
    out["fn"] = fn;
    return out;
}

}  // namespace replay
