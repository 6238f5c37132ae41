/*
 * Parses catalogue YAML into a CatalogueSource and reports as many faults as it can in one run.
 * Impl::Read loads the tree, lays the language file over it, settles the layout form and then
 * walks pools, records, entries and texts. The small readers (Int, Hex, Text, Field, Id) report
 * their own fault and return nothing, so callers just skip the value and go on. Faulty parts may
 * therefore remain in the model, and it is fit for assembly only when Read returns true.
 * References to records and links are kept as ids here and resolved by the assembler.
 */
#include "publisher/sourcereader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "common/charset.h"
#include "common/editdistance.h"
#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {

namespace {
// Record texts and the pieces of text blocks are encoded in code page 437; part numbers, slot and
// bay fields and numbered texts in 1252.
enum class Charset : uint8_t { Cp437, Cp1252 };

// The width of an inline record text: a shorter one is padded with blanks, a longer one is a
// fault.
constexpr size_t kTextChars = 30;
}  // namespace

// Holds the state of one Read: the shared diagnostics, the model being filled and the ids seen so
// far.
class SourceReader::Impl {
  public:
    Impl(std::vector<SourceDiagnostic>& diags, CatalogueSource& source)
        : diags_(diags), src_(source) {}

    // Only a tree that cannot be parsed, a root that is no map or a faulty language file ends the
    // reading early. Any other fault is noted and the walk continues, so the user sees the faults
    // together.
    bool Read(std::string_view text, std::string_view language) {
        YAML::Node root;
        try {
            root = YAML::Load(std::string(text));
        } catch (const YAML::Exception& e) {
            diags_.push_back({LineOf(e.mark), e.msg});
            return false;
        }
        if (!root.IsMap()) {
            Err(root.Mark(), "a catalogue source is a map with the keys release, pools, texts");
            return false;
        }
        // The overlay changes the tree before anything is read from it, so the replaced texts pass
        // the same checks on width and characters as those of the source.
        if (!language.empty() && !ApplyLanguage(root, language))
            return false;
        // Settled before the rest, because the allowed keys, the form of references and the rules
        // for pool ends depend on it. A bad value is reported and read on as the authoring form.
        src_.explicitLayout = false;
        if (const YAML::Node layout = Child(root, "layout")) {
            if (!layout.IsScalar() || (layout.Scalar() != "explicit" && layout.Scalar() != "auto"))
                Err(layout.Mark(), "layout is \"explicit\" or \"auto\"");
            else
                src_.explicitLayout = layout.Scalar() == "explicit";
        }
        static const std::set<std::string> kAutoKeys = {"layout", "release", "pools", "texts"};
        static const std::set<std::string> kExplicitKeys = {
            "layout",  "release", "pools", "textblocks", "ignored-pool-sizes", "ignored-text-sizes",
            "trailing"};
        CheckKeys(root, src_.explicitLayout ? kExplicitKeys : kAutoKeys,
                  src_.explicitLayout ? "in explicit layout" : "at the top of a catalogue");

        // Without this key the default release of the model, 702, stands.
        if (const YAML::Node r = Child(root, "release")) {
            if (auto v = Int(r, kMinRelease, 0xFFFF, "release"))
                src_.release = static_cast<uint16_t>(*v);
        }
        ReadPools(Child(root, "pools"));
        if (src_.explicitLayout) {
            ReadTextBlocks(Child(root, "textblocks"));
            ReadSizes(Child(root, "ignored-pool-sizes"), src_.image.poolSizeTail);
            ReadSizes(Child(root, "ignored-text-sizes"), src_.image.headSizeTail);
            if (const YAML::Node t = Child(root, "trailing")) {
                if (auto b = Hex(t, "trailing"))
                    src_.image.trailing = *b;
            }
        } else {
            ReadTexts(Child(root, "texts"));
        }
        // The list is shared with the caller and not cleared here, so a fault already in it also
        // makes the result false.
        return diags_.empty();
    }

  private:
    // --- diagnostics and scalars -------------------------------------------------------------

    void Err(const YAML::Mark& m, std::string why) {
        diags_.push_back({LineOf(m), std::move(why)});
    }
    void LanguageErr(const YAML::Mark& m, std::string why) {
        // The third field marks the line as one of the language file, so it is not taken for a
        // line of the source.
        diags_.push_back({LineOf(m), std::move(why), true});
    }

    // --- a language file laid over the source ---------------------------------------------

    // The values laid over the source are copies without a place (a fault found in one later
    // has no line of the source to name); the language file's own faults name its lines.
    bool ApplyLanguage(YAML::Node& root, std::string_view text) {
        YAML::Node lang;
        try {
            lang = YAML::Load(std::string(text));
        } catch (const YAML::Exception& e) {
            LanguageErr(e.mark, e.msg);
            return false;
        }
        if (!lang.IsMap()) {
            LanguageErr(lang.Mark(), "a language file is a map with the keys texts, records");
            return false;
        }
        // The faults are counted from here, so that only those found in the language file decide
        // the result.
        const size_t before = diags_.size();
        for (auto it = lang.begin(); it != lang.end(); ++it) {
            const std::string key = it->first.Scalar();
            if (key == "texts")
                LayTexts(root, it->second);
            else if (key == "records")
                LayRecords(root, it->second);
            else
                LanguageErr(it->first.Mark(), "unknown key '" + key +
                                                  "' in a language file "
                                                  "(texts, records)");
        }
        return diags_.size() == before;
    }

    // A scalar is rebuilt from its text and has no mark, so LineOf gives 0 for it. Other values,
    // such as {hex: ...}, are cloned, which keeps the two trees from sharing nodes.
    static YAML::Node Copy(const YAML::Node& value) {
        return value.IsScalar() ? YAML::Node(value.Scalar()) : YAML::Clone(value);
    }

    void LayTexts(YAML::Node& root, const YAML::Node& texts) {
        if (!texts.IsMap()) {
            LanguageErr(texts.Mark(), "texts is a map of text groups");
            return;
        }
        // A yaml-cpp node is a handle to shared data, so writing through target changes the source
        // tree itself.
        YAML::Node target = Child(root, "texts");
        // A source without texts gets an empty map to receive the groups. In explicit layout texts
        // is not an allowed key, so CheckKeys later refuses the one added here.
        if (!target.IsMap()) {
            target = YAML::Node(YAML::NodeType::Map);
            root["texts"] = target;
        }
        for (auto g = texts.begin(); g != texts.end(); ++g) {
            const std::string group = g->first.Scalar();
            // The group is checked here so that a wrong name is reported at its line in the
            // language file; the remaining groups are still laid over.
            if (!TextGroupByName(group)) {
                LanguageErr(g->first.Mark(), "unknown text group '" + group + "'");
                continue;
            }
            // Iterators of yaml-cpp hand out proxies: the nodes are held, not referred to.
            const YAML::Node given = g->second;
            if (!given.IsMap()) {
                LanguageErr(given.Mark(), group + " is a map from text number to text");
                continue;
            }
            // Keys are matched by their text, not by their number. If the source writes 5 and the
            // language file 0x5, both keys stand in the map and ReadTexts reports number 5 as
            // given twice.
            YAML::Node list = Child(target, group.c_str());
            if (!list.IsMap()) {
                list = YAML::Node(YAML::NodeType::Map);
                target[group] = list;
            }
            // A key equal to the source's (the same scalar) replaces its text; another adds one.
            for (auto t = given.begin(); t != given.end(); ++t)
                list[t->first.Scalar()] = Copy(t->second);
        }
    }

    // The record with id `id` in any pool of the source, or an undefined node.
    static YAML::Node FindRecord(YAML::Node& root, const std::string& id) {
        YAML::Node pools = Child(root, "pools");
        if (!pools.IsMap())
            return YAML::Node(YAML::NodeType::Undefined);
        for (auto p = pools.begin(); p != pools.end(); ++p) {
            const YAML::Node pool = p->second;
            if (!pool.IsSequence())
                continue;
            // The loop variable is a handle too, so the record returned can be edited in place.
            // With a repeated id the first record is taken; DefineId reports the repetition later.
            for (YAML::Node record : pool)
                if (const YAML::Node rid = Child(record, "id");
                    rid && rid.IsScalar() && rid.Scalar() == id)
                    return record;
        }
        return YAML::Node(YAML::NodeType::Undefined);
    }

    void LayRecords(YAML::Node& root, const YAML::Node& records) {
        if (!records.IsMap()) {
            LanguageErr(records.Mark(), "records is a map from record id to descr and text");
            return;
        }
        for (auto r = records.begin(); r != records.end(); ++r) {
            const std::string id = r->first.Scalar();
            YAML::Node record = FindRecord(root, id);
            // An undefined node tests false, which is how FindRecord says that no record has the
            // id.
            if (!record) {
                LanguageErr(r->first.Mark(), "the source has no record '" + id + "'");
                continue;
            }
            const YAML::Node fields = r->second;
            if (!fields.IsMap()) {
                LanguageErr(fields.Mark(), id + " is a map with descr and text");
                continue;
            }
            for (auto k = fields.begin(); k != fields.end(); ++k) {
                const std::string key = k->first.Scalar();
                // Held by value, because the iterator's proxy does not outlive the step.
                const YAML::Node value = k->second;
                if (key == "descr")
                    record["descr"] = Copy(value);
                else if (key == "text")
                    LayTextLines(record, id, value);
                else
                    LanguageErr(k->first.Mark(),
                                "unknown key '" + key + "' of a record (descr, text)");
            }
        }
    }

    // The record's text entries, in order, take the lines of `lines`.
    void LayTextLines(YAML::Node record, const std::string& id, const YAML::Node& lines) {
        if (!lines.IsSequence()) {
            LanguageErr(lines.Mark(), "text is a list of the record's text lines");
            return;
        }
        // Counts the lines used so far, which is also the number of text entries met.
        size_t next = 0;
        YAML::Node entries = Child(record, "entries");
        if (entries.IsSequence()) {
            for (YAML::Node entry : entries) {
                // Fewer lines than text entries is allowed: with three entries and two lines the
                // third keeps the source's text.
                if (next == lines.size())
                    break;
                // Only entries with the key text take a line. Others, including those with ntext,
                // are passed over and do not shift the count.
                if (Child(entry, "text"))
                    entry["text"] = Copy(lines[next++]);
            }
        }
        // Lines left over are a fault: two text entries and three lines give "has 2 text lines,
        // the language file gives 3".
        if (next < lines.size())
            LanguageErr(lines.Mark(), "record '" + id + "' has " + std::to_string(next) +
                                          " text lines, the language file gives " +
                                          std::to_string(lines.size()));
    }

    // Looks a key up by its text; the first match wins. A missing key, or a node that is no map,
    // gives an undefined node, which tests false, so callers need no test of their own. A key with
    // an empty value gives a null node, which is defined and tests true.
    static YAML::Node Child(const YAML::Node& map, const char* key) {
        if (!map.IsMap())
            return YAML::Node(YAML::NodeType::Undefined);
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (it->first.IsScalar() && it->first.Scalar() == key)
                return it->second;
        }
        return YAML::Node(YAML::NodeType::Undefined);
    }

    // Reports keys outside the allowed set, with near words as a hint, and keys given twice. The
    // second matters because Child would use the first and pass over the other without a word.
    void CheckKeys(const YAML::Node& map, const std::set<std::string>& allowed,
                   const std::string& where) {
        std::set<std::string> seen;
        for (auto it = map.begin(); it != map.end(); ++it) {
            std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
            if (!allowed.count(key))
                Err(it->first.Mark(),
                    "unknown key " + Quoted(key) + " " + where +
                        DidYouMean(NearestWords(
                            key, std::vector<std::string>(allowed.begin(), allowed.end()))));
            else if (!seen.insert(key).second)
                Err(it->first.Mark(), "key " + Quoted(key) + " given twice");
        }
    }

    // Reads a whole number in decimal or, after 0x, in hexadecimal, with an optional minus sign,
    // and checks it against lo..hi, both included. Leading zeros do not mean octal: 010 is ten.
    // "0x1F" goes 1, then 1 * 16 + 15 = 31.
    std::optional<int64_t> Int(const YAML::Node& n, int64_t lo, int64_t hi,
                               const std::string& what) {
        if (!n.IsScalar()) {
            Err(n.Mark(), what + " needs a number");
            return std::nullopt;
        }
        const std::string& s = n.Scalar();
        int64_t v = 0;
        bool ok = !s.empty();
        size_t i = 0;
        bool negative = false;
        if (ok && s[0] == '-') {
            negative = true;
            i = 1;
        }
        int base = 10;
        // At least one character must follow the prefix. A bare "0x" stays decimal and fails at
        // the x.
        if (s.size() > i + 2 && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
        // Catches a minus sign with nothing after it.
        if (i >= s.size())
            ok = false;
        for (; ok && i < s.size(); ++i) {
            // A character that is no digit becomes 99, which is beyond either base; a letter in a
            // decimal number fails too, as its value is 10 or more.
            int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
                    : std::isxdigit(static_cast<unsigned char>(s[i]))
                        ? std::tolower(s[i]) - 'a' + 10
                        : 99;
            // The limit is tested before the multiplication, so v grows to little more than 2^44
            // and cannot overflow 64 bits however long the input. The widest range asked for ends
            // at 0xFFFFFFFF, so no valid number is lost.
            if (d >= base || v > (int64_t{1} << 40))
                ok = false;
            v = v * base + d;
        }
        if (negative)
            v = -v;
        if (!ok) {
            Err(n.Mark(), what + ": " + Quoted(s) + " is not a number");
            return std::nullopt;
        }
        if (v < lo || v > hi) {
            Err(n.Mark(),
                what + " " + s + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return std::nullopt;
        }
        return v;
    }

    // For kinds that carry no value: only the word true is taken, so yes or 1 is a fault.
    bool True(const YAML::Node& n, const std::string& what) {
        if (n.IsScalar() && n.Scalar() == "true")
            return true;
        Err(n.Mark(), what + " takes the value true");
        return false;
    }

    // A key with an empty value is a null node, not a scalar, and is refused here.
    std::optional<std::string> Scalar(const YAML::Node& n, const std::string& what) {
        if (!n.IsScalar()) {
            Err(n.Mark(), what + " needs a text");
            return std::nullopt;
        }
        return n.Scalar();
    }

    // Reads pairs of hexadecimal digits in either case, passing over blanks: "0A 1b" gives the
    // bytes 0A and 1B. An empty string gives no bytes and is no fault.
    std::optional<Bytes> Hex(const YAML::Node& n, const std::string& what) {
        auto s = Scalar(n, what);
        if (!s)
            return std::nullopt;
        Bytes out;
        // The first digit of a pair waits here; -1 means that none is waiting.
        int high = -1;
        for (char c : *s) {
            if (c == ' ')
                continue;
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                Err(n.Mark(), what + ": " + Quoted(*s) + " is not hexadecimal");
                return std::nullopt;
            }
            int d =
                std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
            if (high < 0) {
                high = d;
            } else {
                out.push_back(static_cast<uint8_t>(high * 16 + d));
                high = -1;
            }
        }
        // A digit still waiting at the end has no partner, so the text does not make whole bytes.
        if (high >= 0) {
            Err(n.Mark(), what + ": an odd number of hexadecimal digits");
            return std::nullopt;
        }
        return out;
    }

    std::optional<Bytes> Encode(const YAML::Node& n, const std::string& text, Charset cs,
                                const std::string& what) {
        std::optional<std::string> enc =
            cs == Charset::Cp437 ? Utf8ToCp437(text) : Utf8ToCp1252(text);
        // One character without a place in the code page fails the whole text; nothing is replaced
        // by a substitute.
        if (!enc) {
            Err(n.Mark(), what + " " + Quoted(text) + " holds a character that code page " +
                              (cs == Charset::Cp437 ? "437" : "1252") + " lacks");
            return std::nullopt;
        }
        // Both code pages use one byte per character, so the widths that Field checks in bytes are
        // also widths in characters.
        return Bytes(enc->begin(), enc->end());
    }

    // A text of any length: a string, or {hex: ...}.
    std::optional<Bytes> Text(const YAML::Node& n, Charset cs, const std::string& what) {
        if (n.IsMap()) {
            CheckKeys(n, {"hex"}, "in " + what);
            const YAML::Node h = Child(n, "hex");
            if (!h) {
                Err(n.Mark(), what + " is a text or {hex: ...}");
                return std::nullopt;
            }
            return Hex(h, what);
        }
        auto s = Scalar(n, what);
        if (!s)
            return std::nullopt;
        return Encode(n, *s, cs, what);
    }

    // A fixed-width field: a text padded with blanks, or {hex: ...} of exactly that width.
    std::optional<Bytes> Field(const YAML::Node& n, size_t width, Charset cs,
                               const std::string& what) {
        auto b = Text(n, cs, what);
        if (!b)
            return std::nullopt;
        // Hex must fill the field exactly, since padding it would add bytes that the source did
        // not give. A text may be shorter.
        if (n.IsMap() && b->size() != width) {
            Err(n.Mark(), what + " in hex needs " + std::to_string(width) + " bytes");
            return std::nullopt;
        }
        if (b->size() > width) {
            Err(n.Mark(), what + " " + Quoted(n.Scalar()) + " is longer than " +
                              std::to_string(width) + (width == 1 ? " character" : " characters"));
            return std::nullopt;
        }
        // Only a short text still grows here: "AB" in a field of 7 gets five blanks.
        b->resize(width, ' ');
        return b;
    }

    // An empty id is refused, so an empty string in the model can stand for "no id".
    std::optional<std::string> Id(const YAML::Node& n, const std::string& what) {
        auto s = Scalar(n, what);
        if (s && s->empty()) {
            Err(n.Mark(), what + " is empty");
            return std::nullopt;
        }
        return s;
    }

    void DefineId(const YAML::Node& n, const std::string& id) {
        // Records, pool ends and text pieces share this one set, so an id names one thing in the
        // whole source.
        if (!ids_.insert(id).second)
            Err(n.Mark(), "id " + Quoted(id) + " is given twice");
    }

    // {stored: N}: a reference given as its stored value (explicit layout only).
    bool Stored(const YAML::Node& n, const std::string& what, SrcRef& r) {
        // The result says whether the node has this form, not whether it is valid. With a bad
        // number the fault is reported, r.kind stays None and the result is still true, which
        // keeps the caller from trying the other forms and reporting a second fault.
        if (!n.IsMap() || !Child(n, "stored"))
            return false;
        CheckKeys(n, {"stored"}, "in " + what);
        if (!src_.explicitLayout)
            Err(n.Mark(), "stored references belong to explicit layout");
        if (auto v = Int(Child(n, "stored"), 0, 0xFFFFFFFF, what)) {
            r.kind = SrcRef::Kind::Stored;
            r.stored = static_cast<uint32_t>(*v);
        }
        return true;
    }

    // A record text: inline in the authoring form, {ref: id} of a text piece in explicit layout.
    SrcRef TextRef(const YAML::Node& n, const std::string& what) {
        // On a fault the reference is returned with kind None, after the fault was reported;
        // callers test the kind where the entry depends on it.
        SrcRef r;
        r.mark = n.Mark();
        if (Stored(n, what, r))
            return r;
        // The id is only noted here; the assembler looks it up among the text pieces, which are
        // read after the pools.
        if (src_.explicitLayout) {
            if (!n.IsMap() || !Child(n, "ref")) {
                Err(n.Mark(), what + " in explicit layout is {ref: ID} of a text block piece");
                return r;
            }
            CheckKeys(n, {"ref"}, "in " + what);
            if (auto id = Id(Child(n, "ref"), what)) {
                r.kind = SrcRef::Kind::Id;
                r.id = *id;
            }
            return r;
        }
        if (auto b = Field(n, kTextChars, Charset::Cp437, what)) {
            r.kind = SrcRef::Kind::InlineText;
            r.text = *b;
        }
        return r;
    }

    // Whether the record exists is not tested here, because it may stand further down in the
    // source. The assembler does that once all ids are known.
    SrcRef RecordRef(const YAML::Node& n, const std::string& what) {
        SrcRef r;
        r.mark = n.Mark();
        if (Stored(n, what, r))
            return r;
        if (auto id = Id(n, what)) {
            r.kind = SrcRef::Kind::Record;
            r.id = *id;
        }
        return r;
    }

    // --- pools and records ---------------------------------------------------------------------

    void ReadPools(const YAML::Node& pools) {
        if (!pools)
            return;  // a file without pools
        if (!pools.IsMap()) {
            Err(pools.Mark(), "pools is a map from pool number to its records");
            return;
        }
        std::set<int> seen;
        for (auto it = pools.begin(); it != pools.end(); ++it) {
            // Pool numbers run from 0 to 29; a key outside that range is reported and its records
            // are not read.
            auto p = Int(it->first, 0, 29, "pool number");
            if (!p)
                continue;
            int pool = static_cast<int>(*p);
            if (!seen.insert(pool).second) {
                Err(it->first.Mark(), "pool " + std::to_string(pool) + " given twice");
                continue;
            }
            // Raised even when the list turns out to be empty or faulty: the assembler sizes the
            // pools by it, and the search for gaps below ends at it.
            src_.highestPool = std::max(src_.highestPool, pool);
            const YAML::Node list = it->second;
            // In the authoring form a pool without records is allowed. An explicit one must at
            // least say how it ends.
            if (list.IsNull()) {
                if (src_.explicitLayout)
                    Err(list.Mark(), "a pool in explicit layout ends with end or link");
                continue;
            }
            if (!list.IsSequence()) {
                Err(list.Mark(), "pool " + std::to_string(pool) + " is a list of records");
                continue;
            }
            bool ended = false;
            for (const YAML::Node& item : list) {
                // Ends are known only in explicit layout. In the authoring form the same item goes
                // to ReadRecord, which reports it as a fault.
                if (src_.explicitLayout && IsTerminator(item)) {
                    if (ended)
                        Err(item.Mark(), "a pool has one end or link");
                    ReadTerminator(item, pool);
                    ended = true;
                    continue;
                }
                // The end closes the walk of the pool, so a record after it has no place; bytes
                // that follow belong in tail.
                if (ended) {
                    Err(item.Mark(), "nothing follows the end or link of a pool (use tail)");
                    continue;
                }
                ReadRecord(item, pool);
            }
            if (src_.explicitLayout && !ended)
                Err(list.Mark(), "pool " + std::to_string(pool) + " lacks its end or link");
        }
        // Explicit pools must be numbered without gaps: with pools 0 and 2 given, pool 1 is
        // reported. In the authoring form a gap is no fault.
        if (src_.explicitLayout) {
            for (int p = 0; p <= src_.highestPool; ++p) {
                if (!seen.count(p))
                    Err(pools.Mark(), "explicit layout lacks pool " + std::to_string(p));
            }
        }
    }

    // Recognises the bare word end and a map with the key end or link.
    static bool IsTerminator(const YAML::Node& item) {
        if (item.IsScalar())
            return item.Scalar() == "end";
        return item.IsMap() && (Child(item, "end") || Child(item, "link"));
    }

    void ReadTerminator(const YAML::Node& item, int pool) {
        SrcTerminator t;
        t.mark = item.Mark();
        // An end that says nothing about its tail gets the bytes the builder would write, so the
        // common case needs only the word end.
        t.tail = DefaultEndTail();
        if (item.IsScalar()) {
            src_.terminators[pool] = t;
            return;
        }
        CheckKeys(item, {"end", "link"}, "in the end of a pool");
        const bool link = static_cast<bool>(Child(item, "link"));
        const YAML::Node body = Child(item, link ? "link" : "end");
        // A link starts from other defaults than an end record: its own type, a blank part number
        // and no tail.
        if (link) {
            t.end.type = kRecLink;
            t.end.part.fill(' ');
            t.tail.clear();
        }
        // The short form, link: ID, names only the target and leaves the other fields at their
        // defaults.
        if (body.IsScalar() && link) {
            if (auto id = Id(body, "link"))
                t.linkId = *id;
            src_.terminators[pool] = t;
            return;
        }
        if (!body.IsMap()) {
            Err(body.Mark(), link ? "link is a record id or a map" : "end is a map");
            return;
        }
        if (link)
            CheckKeys(body, {"to", "id", "reclen", "count", "part", "tail"}, "in a link");
        else
            CheckKeys(body, {"id", "reclen", "type", "tail"}, "in an end record");
        // An end with an id can be the target of a link in another pool; the id leads to the pool
        // number, as a pool has one end.
        if (const YAML::Node id = Child(body, "id")) {
            if (auto s = Id(id, "id")) {
                DefineId(id, *s);
                src_.terminatorIds[*s] = pool;
            }
        }
        if (const YAML::Node n = Child(body, "reclen")) {
            if (auto v = Int(n, 0, 0xFFFF, "reclen"))
                t.end.recLen = static_cast<uint16_t>(*v);
        }
        if (const YAML::Node n = Child(body, "tail")) {
            // The bytes given replace the default tail, they are not added to it. An empty string
            // therefore means no tail.
            if (auto b = Hex(n, "tail"))
                t.tail = *b;
        }
        // The target is either a stored value or an id. The assembler uses linkStored when it is
        // set and otherwise looks linkId up among records and ends.
        if (link) {
            const YAML::Node to = Child(body, "to");
            if (!to)
                Err(body.Mark(), "a link needs to: the record it continues at");
            else if (SrcRef stored; Stored(to, "to", stored))
                t.linkStored = stored.stored;
            else if (auto id = Id(to, "to"))
                t.linkId = *id;
            if (const YAML::Node n = Child(body, "count")) {
                if (auto v = Int(n, 0, 0xFFFF, "count"))
                    t.end.count = static_cast<uint16_t>(*v);
            }
            if (const YAML::Node n = Child(body, "part")) {
                if (auto b = Field(n, 7, Charset::Cp1252, "part"))
                    std::copy_n(b->begin(), 7, t.end.part.begin());
            }
        } else if (const YAML::Node n = Child(body, "type")) {
            // Only the two end types are allowed, so an end record cannot take the type by which
            // isLink knows a link.
            if (auto v = Int(n, 0xFFFE, 0xFFFF, "end type"))
                t.end.type = static_cast<uint16_t>(*v);
        }
        src_.terminators[pool] = t;
    }

    // Reads one record and appends it even when some fields are faulty, so the faults in its other
    // fields and entries are found as well.
    void ReadRecord(const YAML::Node& n, int pool) {
        if (!n.IsMap()) {
            Err(n.Mark(), "a record is a map with type, part, descr and entries");
            return;
        }
        CheckKeys(n, {"id", "type", "part", "descr", "entries", "extra"}, "in a record");
        SrcRecord r;
        r.pool = pool;
        r.mark = n.Mark();
        r.part.fill(' ');
        if (const YAML::Node id = Child(n, "id")) {
            if (auto s = Id(id, "id")) {
                DefineId(id, *s);
                // The index is the size before the record is appended. No return may come between
                // this line and the push at the end, or the id would lead to the wrong record.
                src_.recordIds[*s] = static_cast<int>(src_.records.size());
                r.id = *s;
            }
        }
        if (const YAML::Node t = Child(n, "type")) {
            // A name is tried first, then a number. A text that begins with no digit, such as -1,
            // is reported as an unknown name.
            if (t.IsScalar() && RecordTypeByName(t.Scalar())) {
                r.type = *RecordTypeByName(t.Scalar());
            } else if (t.IsScalar() && !t.Scalar().empty() &&
                       std::isdigit(static_cast<unsigned char>(t.Scalar()[0]))) {
                // The range stops at 0xFFFC because 0xFFFD marks a link and 0xFFFE and 0xFFFF mark
                // the end of a pool; a record of such a type would break off the walk.
                if (auto v = Int(t, 0, 0xFFFC, "record type"))
                    r.type = static_cast<uint16_t>(*v);
            } else {
                Err(t.Mark(), "record type " + (t.IsScalar() ? Quoted(t.Scalar()) : "?") +
                                  " is not a name (system, cat2, cat3, cat4, software, cat6, "
                                  "group, sysgroup) or a number");
            }
        } else {
            Err(n.Mark(), "a record needs a type");
        }
        if (const YAML::Node p = Child(n, "part")) {
            if (auto b = Field(p, 7, Charset::Cp1252, "part"))
                std::copy_n(b->begin(), 7, r.part.begin());
        }
        if (const YAML::Node d = Child(n, "descr"))
            r.descr = TextRef(d, "descr");
        else
            Err(n.Mark(), "a record needs a descr");
        if (const YAML::Node x = Child(n, "extra")) {
            if (auto b = Hex(x, "extra"))
                r.extra = *b;
        }
        if (const YAML::Node es = Child(n, "entries")) {
            if (es.IsSequence()) {
                for (const YAML::Node& e : es) {
                    // A faulty entry is left out and the next one is read, so one mistake does not
                    // hide others.
                    if (auto entry = ReadEntry(e))
                        r.entries.push_back(std::move(*entry));
                }
            } else if (!es.IsNull()) {
                Err(es.Mark(), "entries is a list");
            }
        }
        src_.records.push_back(std::move(r));
    }

    // An entry has one of two forms: a kind key that fixes type and payload, or a bare type with
    // data in hexadecimal. The first loop finds the kind key and refuses unknown keys; the fields
    // are read after it, so the order of keys in the source does not matter.
    std::optional<SrcEntry> ReadEntry(const YAML::Node& n) {
        if (!n.IsMap()) {
            Err(n.Mark(), "an entry is a map with one kind key (and qty)");
            return std::nullopt;
        }
        std::string kindKey;
        for (auto it = n.begin(); it != n.end(); ++it) {
            std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
            if (key == "qty" || key == "extra" || key == "type" || key == "data")
                continue;
            if (key == "ntext" || EntryTypeByKey(key)) {
                // Also catches the same kind key written twice, as CheckKeys is not used for
                // entries.
                if (!kindKey.empty()) {
                    Err(it->first.Mark(),
                        "an entry has one kind key, not " + kindKey + " and " + key);
                    return std::nullopt;
                }
                kindKey = key;
                continue;
            }
            // The hint draws on the same table that decides which keys are known, with the extra
            // keys added by hand.
            std::vector<std::string> keys = {"ntext", "qty", "extra", "type", "data"};
            for (const EntryTypeInfo& t : kEntryTypes) keys.emplace_back(t.key);
            Err(it->first.Mark(),
                "unknown entry key " + Quoted(key) + DidYouMean(NearestWords(key, keys)));
            return std::nullopt;
        }
        SrcEntry e;
        if (const YAML::Node q = Child(n, "qty")) {
            if (auto v = Int(q, 0, 0xFFFF, "qty"))
                e.qty = static_cast<uint16_t>(*v);
        }
        const YAML::Node typeNode = Child(n, "type");
        const YAML::Node dataNode = Child(n, "data");
        if (kindKey.empty()) {
            if (!typeNode) {
                Err(n.Mark(), "an entry needs a kind key, or type and data");
                return std::nullopt;
            }
            if (auto v = Int(typeNode, 0, 0xFFFF, "entry type"))
                e.type = static_cast<uint16_t>(*v);
            // data may be missing: the entry then has an empty payload unless extra adds bytes.
            if (dataNode) {
                if (auto b = Hex(dataNode, "data"))
                    e.payload = *b;
            }
        } else {
            if (dataNode)
                Err(dataNode.Mark(), "data belongs to entries given by type");
            // A kind has a fixed type, except ntext, which normally follows its record and may be
            // given another type.
            if (typeNode && kindKey != "ntext")
                Err(typeNode.Mark(), "the kind key " + kindKey + " fixes the entry type");
            if (!ReadKind(n, kindKey, Child(n, kindKey.c_str()), e))
                return std::nullopt;
            // Comes after ReadKind, which sets typeFromOwner for ntext; a type given in the source
            // has to undo that.
            if (typeNode) {
                if (auto v = Int(typeNode, 0, 0xFFFF, "entry type")) {
                    e.type = static_cast<uint16_t>(*v);
                    e.typeFromOwner = false;
                }
            }
        }
        // Added behind the payload of the kind, so the offsets of its fields, including the place
        // of a reference, do not move.
        if (const YAML::Node x = Child(n, "extra")) {
            if (auto b = Hex(x, "extra"))
                e.payload.insert(e.payload.end(), b->begin(), b->end());
        }
        return e;
    }

    // Fills type, payload and reference from the value of the kind key. False means that the fault
    // was already reported and the entry is to be dropped.
    bool ReadKind(const YAML::Node& entry, const std::string& key, const YAML::Node& v,
                  SrcEntry& e) {
        if (key == "ntext")
            return ReadNumberedText(v, e);
        // The lookup cannot come back empty: ReadEntry lets only ntext and keys found by
        // EntryTypeByKey become a kind key.
        const EntryTypeInfo& info = *EntryTypeByKey(key);
        e.type = info.code;
        switch (info.kind) {
            case EntryKind::Excl:
            case EntryKind::Option:
            case EntryKind::Include:
                // Four zero bytes hold the place of the reference, whose value is known only once
                // the target record has been placed.
                e.payload.assign(4, 0);
                e.ref = RecordRef(v, key);
                return e.ref.kind != SrcRef::Kind::None;
            case EntryKind::ExclReq:
            case EntryKind::Category:
            case EntryKind::CatOnly:
                // These kinds say all by their type, so the payload stays empty.
                return True(v, key);
            case EntryKind::Text:
                e.payload.assign(4, 0);
                e.ref = TextRef(v, "text");
                return e.ref.kind != SrcRef::Kind::None;
            case EntryKind::ValidSys:
            case EntryKind::InvalidSys:
            case EntryKind::Excludes:
            case EntryKind::Help:
                // The payload is the 7-character field itself, padded with blanks.
                if (auto b = Field(v, 7, Charset::Cp1252, key)) {
                    e.payload = *b;
                    return true;
                }
                return false;
            case EntryKind::MaxCount:
                // Stored in a single byte, hence the limit of 255.
                if (auto c = Int(v, 0, 255, "maxcount")) {
                    e.payload = {static_cast<uint8_t>(*c)};
                    return true;
                }
                return false;
            case EntryKind::Slots:
            case EntryKind::NeedSlot:
                return ReadSlot(v, key, info.kind == EntryKind::Slots, e);
            case EntryKind::Bays:
            case EntryKind::NeedBay:
                return ReadBay(v, key, info.kind == EntryKind::Bays, e);
        }
        Err(entry.Mark(), "unknown entry kind");
        return false;
    }

    // The payload is the text number in 2 bytes followed by the text, without a length or closing
    // byte: "Hi" gives 4 bytes, so the whole entry takes 10.
    bool ReadNumberedText(const YAML::Node& v, SrcEntry& e) {
        if (!v.IsMap()) {
            Err(v.Mark(), "ntext is {number: N, text: ...}");
            return false;
        }
        CheckKeys(v, {"number", "text", "hex"}, "in ntext");
        const YAML::Node num = Child(v, "number");
        if (!num) {
            Err(v.Mark(), "ntext needs a number");
            return false;
        }
        auto number = Int(num, 0, 0xFFFF, "text number");
        std::optional<Bytes> text;
        if (const YAML::Node t = Child(v, "text"))
            text = Text(t, Charset::Cp1252, "text");
        else if (const YAML::Node h = Child(v, "hex"))
            text = Hex(h, "hex");
        else
            Err(v.Mark(), "ntext needs a text");
        // Tested only after both were read, so a bad number and a bad text are reported together.
        if (!number || !text)
            return false;
        ByteWriter w(e.payload);
        w.u16(static_cast<uint16_t>(*number));
        w.bytes(*text);
        // Leaves the type to the assembler, which puts in the type of the record.
        e.typeFromOwner = true;
        return true;
    }

    // Reads a slot provided or needed; only a provided one may have a label. count, width and size
    // are required, while the others have defaults.
    bool ReadSlot(const YAML::Node& v, const std::string& key, bool provides, SrcEntry& e) {
        if (!v.IsMap()) {
            Err(v.Mark(), key + " is {count, width, size, attrs}");
            return false;
        }
        std::set<std::string> keys = {"count", "width", "size", "attrs", "kind", "reserved"};
        if (provides)
            keys.insert("label");
        CheckKeys(v, keys, "in " + key);
        // A required value starts empty and an optional one with its default. A faulty value makes
        // either empty again, so the one test before writing covers missing and bad values alike.
        std::optional<int64_t> count, width, kind = 1;
        std::optional<Bytes> size, attrs = Bytes(6, ' '), reserved = Bytes(3, 0);
        if (const YAML::Node n = Child(v, "count"))
            count = Int(n, 0, 0xFFFF, "count");
        else
            Err(v.Mark(), key + " needs a count");
        if (const YAML::Node n = Child(v, "width"))
            width = Int(n, INT32_MIN, INT32_MAX, "width");
        else
            Err(v.Mark(), key + " needs a width");
        if (const YAML::Node n = Child(v, "size"))
            size = Field(n, 1, Charset::Cp1252, "size");
        else
            Err(v.Mark(), key + " needs a size");
        if (const YAML::Node n = Child(v, "attrs"))
            attrs = Field(n, 6, Charset::Cp1252, "attrs");
        if (const YAML::Node n = Child(v, "kind"))
            kind = Int(n, 0, 0xFFFF, "kind");
        if (const YAML::Node n = Child(v, "reserved")) {
            reserved = Hex(n, "reserved");
            // Unlike the text fields this one is not padded. Resetting it lets the common test
            // below stop the entry.
            if (reserved && reserved->size() != 3) {
                Err(n.Mark(), "reserved holds 3 bytes");
                reserved.reset();
            }
        }
        if (provides) {
            if (const YAML::Node n = Child(v, "label"))
                e.ref = TextRef(n, "label");
        }
        // Stands behind all the fields, so each fault in the map is reported before the entry is
        // given up.
        if (!count || !width || !size || !attrs || !kind || !reserved)
            return false;
        // The order and widths are the stored form: 2 + 2 + 4 + 1 + 6 + 3 + 4 = 22 bytes. Fields
        // of another width would shift all that follow.
        ByteWriter w(e.payload);
        w.u16(static_cast<uint16_t>(*kind));
        w.u16(static_cast<uint16_t>(*count));
        w.s32(static_cast<int32_t>(*width));
        w.bytes(*size);
        w.bytes(*attrs);
        w.bytes(*reserved);
        w.u32(0);
        return true;
    }

    bool ReadBay(const YAML::Node& v, const std::string& key, bool provides, SrcEntry& e) {
        // A provided bay lists widths and heights, a needed one has a single width and height. The
        // keys differ but the stored fields are the same.
        const char* widthKey = provides ? "widths" : "width";
        const char* heightKey = provides ? "heights" : "height";
        if (!v.IsMap()) {
            Err(v.Mark(), key + " is {count, " + widthKey + ", " + heightKey + ", attrs}");
            return false;
        }
        std::set<std::string> keys = {"count", widthKey, heightKey, "attrs", "kind"};
        if (provides)
            keys.insert("label");
        CheckKeys(v, keys, "in " + key);
        std::optional<int64_t> count, kind = 2;
        // Only count is required of a bay. Fields left out are stored as blanks.
        std::optional<Bytes> widths = Bytes(4, ' '), heights = Bytes(4, ' '), attrs = Bytes(6, ' ');
        if (const YAML::Node n = Child(v, "count"))
            count = Int(n, 0, 0xFFFF, "count");
        else
            Err(v.Mark(), key + " needs a count");
        if (const YAML::Node n = Child(v, widthKey))
            widths = Field(n, 4, Charset::Cp1252, widthKey);
        if (const YAML::Node n = Child(v, heightKey))
            heights = Field(n, 4, Charset::Cp1252, heightKey);
        if (const YAML::Node n = Child(v, "attrs"))
            attrs = Field(n, 6, Charset::Cp1252, "attrs");
        if (const YAML::Node n = Child(v, "kind"))
            kind = Int(n, 0, 0xFFFF, "kind");
        if (provides) {
            if (const YAML::Node n = Child(v, "label"))
                e.ref = TextRef(n, "label");
        }
        if (!count || !widths || !heights || !attrs || !kind)
            return false;
        // 2 + 2 + 4 + 4 + 6 + 4 = 22 bytes, the same length as for a slot but with other fields
        // between the count and the last 4 bytes.
        ByteWriter w(e.payload);
        w.u16(static_cast<uint16_t>(*kind));
        w.u16(static_cast<uint16_t>(*count));
        w.bytes(*widths);
        w.bytes(*heights);
        w.bytes(*attrs);
        w.u32(0);
        return true;
    }

    // --- numbered texts, text blocks, header ---------------------------------------------------

    void ReadTexts(const YAML::Node& texts) {
        if (!texts || texts.IsNull())
            return;
        if (!texts.IsMap()) {
            Err(texts.Mark(),
                "texts is a map of the groups messages, menus, headings, buttons, program");
            return;
        }
        CheckKeys(texts, {"messages", "menus", "headings", "buttons", "program"}, "in texts");
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            auto group = TextGroupByName(it->first.Scalar());
            // An unknown group was already reported by CheckKeys and is passed over without a
            // second fault.
            if (!group)
                continue;
            const YAML::Node list = it->second;
            if (list.IsNull())
                continue;
            if (!list.IsMap()) {
                Err(list.Mark(), it->first.Scalar() + " is a map from text number to text");
                continue;
            }
            std::set<int64_t> seen;
            for (auto t = list.begin(); t != list.end(); ++t) {
                auto number = Int(t->first, 0, 0xFFFF, "text number");
                if (!number)
                    continue;
                // Compares the numbers, not their spelling, so 16 and 0x10 in one group collide.
                if (!seen.insert(*number).second) {
                    Err(t->first.Mark(),
                        it->first.Scalar() + " " + std::to_string(*number) + " given twice");
                    continue;
                }
                if (auto b = Text(t->second, Charset::Cp1252, "text")) {
                    // Keeps the encoded bytes, not the UTF-8 of the source. A text that came from
                    // the language file as a plain string has no line here.
                    src_.numbered.push_back({*group, static_cast<uint16_t>(*number),
                                             std::string(b->begin(), b->end()), t->second.Mark()});
                }
            }
        }
    }

    void ReadTextBlocks(const YAML::Node& blocks) {
        if (!blocks || blocks.IsNull())
            return;
        if (!blocks.IsMap()) {
            Err(blocks.Mark(), "textblocks is a map from block number to its pieces");
            return;
        }
        // Sorted by number, so the source may list the blocks in any order while the image gets
        // them in ascending order.
        std::map<int, YAML::Node> byNumber;
        for (auto it = blocks.begin(); it != blocks.end(); ++it) {
            auto b = Int(it->first, 0, 29, "text block number");
            if (!b)
                continue;
            if (byNumber.count(static_cast<int>(*b))) {
                Err(it->first.Mark(), "text block " + std::to_string(*b) + " given twice");
                continue;
            }
            byNumber[static_cast<int>(*b)] = it->second;
        }
        int expect = 0;
        for (auto& [number, list] : byNumber) {
            // Numbers must run from 0 without a gap, because a block's place in image.blocks is
            // its number. Given 0, 1 and 3, block 2 is reported and the reading stops.
            if (number != expect) {
                Err(blocks.Mark(), "explicit layout lacks text block " + std::to_string(expect));
                return;
            }
            ++expect;
            ImageTextBlock block;
            if (!list.IsSequence() || list.size() == 0) {
                Err(list.Mark(), "a text block is a non-empty list of pieces");
                continue;
            }
            for (const YAML::Node& piece : list) {
                if (!piece.IsMap()) {
                    Err(piece.Mark(), "a text piece is {text: ...} or {hex: ...}, with an id");
                    continue;
                }
                CheckKeys(piece, {"id", "text", "hex"}, "in a text piece");
                std::optional<Bytes> bytes;
                if (const YAML::Node t = Child(piece, "text"))
                    bytes = Text(t, Charset::Cp437, "text");
                else if (const YAML::Node h = Child(piece, "hex"))
                    bytes = Hex(h, "hex");
                else
                    Err(piece.Mark(), "a text piece needs text or hex");
                if (!bytes)
                    continue;
                // A reference designates the first byte of a piece, and an empty piece has none.
                if (bytes->empty()) {
                    Err(piece.Mark(), "a text piece is not empty");
                    continue;
                }
                // The index runs on through all blocks, as image.texts is one list; the block
                // keeps only the indices of its own pieces.
                int index = static_cast<int>(src_.image.texts.size());
                src_.image.texts.push_back({*bytes});
                block.texts.push_back(index);
                if (const YAML::Node id = Child(piece, "id")) {
                    if (auto s = Id(id, "id")) {
                        DefineId(id, *s);
                        src_.textIds[*s] = index;
                    }
                }
            }
            src_.image.blocks.push_back(std::move(block));
        }
    }

    // Appends the sizes in source order. A missing key leaves the list empty, and a faulty size is
    // reported and left out.
    void ReadSizes(const YAML::Node& n, std::vector<uint32_t>& out) {
        if (!n)
            return;
        if (!n.IsSequence()) {
            Err(n.Mark(), "a list of sizes");
            return;
        }
        for (const YAML::Node& v : n) {
            if (auto s = Int(v, 0, 0xFFFFFFFF, "size"))
                out.push_back(static_cast<uint32_t>(*s));
        }
    }

    std::vector<SourceDiagnostic>& diags_;
    CatalogueSource& src_;
    // Every id defined so far, of whatever sort; DefineId finds repetitions by it.
    std::set<std::string> ids_;
};

// Keeps a reference, so the list must outlive the reader. The reader adds to it and does not clear
// it.
SourceReader::SourceReader(std::vector<SourceDiagnostic>& diags) : diags_(diags) {}

bool SourceReader::Read(std::string_view text, std::string_view language, CatalogueSource& source) {
    // The model is emptied first, so nothing of an earlier reading, such as ids or pool numbers,
    // mixes with the new one.
    source = CatalogueSource{};
    Impl impl(diags_, source);
    return impl.Read(text, language);
}

}  // namespace zemo
