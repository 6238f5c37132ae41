/*
 * Turns a source that was read into the bytes of a file and brings later findings back to source
 * lines. Assemble either feeds the catalogue builder or fills the image and writes it, and both
 * ways record in src_.layout where the records landed. Loads and Check then run on the finished
 * bytes, and MarkOf and Named use that layout to translate a place such as "pool 5 offset 120"
 * into a line or an id. Assemble must therefore come first. Record indices are the common key:
 * source, builder handles, image and layout all hold the records in the same order.
 */
#include "publisher/sourceassembler.h"

#include <algorithm>
#include <cstdio>

#include "common/editdistance.h"
#include "publisher/builder.h"
#include "publisher/check.h"
#include "refdata/catalogue.h"
#include "refdata/vocabulary.h"

namespace zemo {

// Both arguments are held by reference and must outlive the assembler. Assemble appends to the
// image and layout inside the source, so a source that was read is assembled once.
SourceAssembler::SourceAssembler(CatalogueSource& source, std::vector<SourceDiagnostic>& diags)
    : src_(source), diags_(diags) {}

bool SourceAssembler::Assemble(Bytes& out) {
    return src_.explicitLayout ? AssembleExplicit(out) : AssembleAuto(out);
}

bool SourceAssembler::Loads(const Bytes& out) {
    // Explicit layout can say what the loader refuses; say why, in the check's words.
    Catalogue loaded;
    int16_t initError = 0;
    if (loaded.Load(out, initError) == 0)
        return true;
    Err(YAML::Mark::null_mark(),
        "the loader would refuse the compiled file (reason " + std::to_string(initError) + ")");
    // Only findings marked as refusals are added, since the others do not explain why the loader
    // said no.
    for (const CheckFinding& f : CheckCatalogue(out).findings) {
        if (f.refusal)
            Err(MarkOf(f.where), "in the compiled file, " + f.where + ": " + f.message);
    }
    return false;
}

void SourceAssembler::Err(const YAML::Mark& m, std::string why) {
    diags_.push_back({LineOf(m), std::move(why)});
}

// The findings of the catalogue check on the compiled file, at the lines they concern.
void SourceAssembler::Check(const Bytes& out, std::vector<SourceDiagnostic>& warnings) {
    // Errors join the list shared with the compiler, which makes the compile fail; warnings stay
    // apart and do not.
    for (const CheckFinding& f : CheckCatalogue(out).findings) {
        const SourceDiagnostic d{LineOf(MarkOf(f.where)), Named(f.where) + ": " + f.message};
        if (f.severity == CheckFinding::Severity::Error)
            diags_.push_back(d);
        else
            warnings.push_back(d);
    }
}

// ", did you mean "x"?" for the record id nearest to a misspelt one (at most two edits);
// empty when none is that near.
std::string SourceAssembler::NearestId(const std::string& id) const {
    std::string best;
    // Starting at 3 with a strict comparison admits distances 0 to 2. Of several equally near ids
    // the first in map order stays.
    size_t bestDistance = 3;
    for (const auto& [known, index] : src_.recordIds) {
        const size_t d = EditDistance(id, known);
        if (d < bestDistance) {
            bestDistance = d;
            best = known;
        }
    }
    return best.empty() ? "" : " (did you mean " + Quoted(best) + "?)";
}

std::optional<int> SourceAssembler::RecordIndex(const SrcRef& r) {
    auto it = src_.recordIds.find(r.id);
    if (it == src_.recordIds.end()) {
        Err(r.mark, "no record has the id " + Quoted(r.id) + NearestId(r.id));
        return std::nullopt;
    }
    return it->second;
}

bool SourceAssembler::AssembleAuto(Bytes& out) {
    // A record and the end or link record after it must fit into one pool.
    constexpr size_t kRoom = 0xFFFF - kRecordHeaderBytes;
    for (const SrcRecord& r : src_.records) {
        size_t len = kRecordHeaderBytes + r.extra.size();
        // Each entry takes 6 bytes before its payload, so a payload of 4 bytes counts as 10.
        for (const SrcEntry& e : r.entries) len += 6 + e.payload.size();
        if (len > kRoom)
            Err(r.mark, "the record takes " + std::to_string(len) + " bytes, more than the " +
                            std::to_string(kRoom) + " a pool has room for");
    }
    if (!diags_.empty())
        return false;
    CatalogueBuilder b;
    b.Release(src_.release);
    // At least 8 pools are made: a highest pool of 3, or -1 for none, gives 8, while 9 gives 10.
    b.PoolCount(std::max(8, src_.highestPool + 1));
    std::vector<CatalogueBuilder::Rec> handles;
    // All records are created before the first entry is added, so an entry can refer to a record
    // that comes later in the source. handles[i] belongs to src_.records[i].
    for (const SrcRecord& r : src_.records) {
        std::string part(r.part.begin(), r.part.end());
        std::string descr(r.descr.text.begin(), r.descr.text.end());
        handles.push_back(b.Record(r.pool, r.type, part, descr));
    }
    for (size_t i = 0; i < src_.records.size(); ++i) {
        const SrcRecord& r = src_.records[i];
        for (const SrcEntry& e : r.entries) {
            // A numbered text without a type of its own takes the type of the record that holds
            // it.
            uint16_t type = e.typeFromOwner ? r.type : e.type;
            switch (e.ref.kind) {
                case SrcRef::Kind::Record:
                    // An unknown id is reported and its entry left out; the test of diags_ below
                    // then stops before Build.
                    if (auto t = RecordIndex(e.ref))
                        b.RefEntry(handles[i], type, e.qty, e.payload,
                                   handles[static_cast<size_t>(*t)]);
                    break;
                case SrcRef::Kind::InlineText: {
                    std::string text(e.ref.text.begin(), e.ref.text.end());
                    b.TextRefEntry(handles[i], type, e.qty, e.payload, text);
                    break;
                }
                default:
                    b.RawEntry(handles[i], type, e.qty, e.payload);
                    break;
            }
        }
        if (!r.extra.empty())
            b.RecordExtra(handles[i], r.extra);
    }
    for (const SrcText& t : src_.numbered) b.NumberedText(t.group, t.number, t.text);
    if (!diags_.empty())
        return false;
    std::string why;
    if (!b.Build(out, why)) {
        Err(YAML::Mark::null_mark(), why);
        return false;
    }
    // Kept in source order, because Named and MarkOf pair layout.records[i] with src_.records[i].
    for (const CatalogueBuilder::Rec& h : handles) src_.layout.records.push_back(b.Place(h));
    return true;
}

std::optional<ImageRef> SourceAssembler::TextTarget(const SrcRef& r) {
    auto it = src_.textIds.find(r.id);
    if (it == src_.textIds.end()) {
        Err(r.mark, "no text piece has the id " + Quoted(r.id));
        return std::nullopt;
    }
    return ImageRef::ToText(it->second);
}

bool SourceAssembler::AssembleExplicit(Bytes& out) {
    src_.image.release = src_.release;
    // The reader raises highestPool for each pool number it accepts, so the pool numbers of
    // records and ends are valid indices here.
    src_.image.pools.assign(static_cast<size_t>(src_.highestPool + 1), {});
    for (const SrcRecord& r : src_.records) {
        ImageRecord rec;
        rec.type = r.type;
        rec.part = r.part;
        rec.extra = r.extra;
        if (r.descr.kind == SrcRef::Kind::Id) {
            if (auto t = TextTarget(r.descr))
                rec.descr = *t;
        } else if (r.descr.kind == SrcRef::Kind::Stored) {
            rec.descr = ImageRef::Value(r.descr.stored);
        }
        for (const SrcEntry& e : r.entries) {
            ImageEntry ie;
            ie.type = e.typeFromOwner ? r.type : e.type;
            ie.qty = e.qty;
            ie.payload = e.payload;
            if (e.ref.kind == SrcRef::Kind::Record) {
                if (auto t = RecordIndex(e.ref))
                    ie.ref = ImageRef::ToRecord(*t);
            } else if (e.ref.kind == SrcRef::Kind::Id) {
                if (auto t = TextTarget(e.ref))
                    ie.ref = *t;
            } else if (e.ref.kind == SrcRef::Kind::Stored) {
                // The site counts from the start of the entry, the payload from ent::Payload,
                // hence the subtraction. The value goes straight into the payload and ie.ref stays
                // Raw, so WriteImage leaves these bytes alone. It is written only when all 4 bytes
                // lie inside the payload.
                const size_t site = EntryReference(ie.type).offset;
                if (site >= ent::Payload && site - ent::Payload + 4 <= ie.payload.size())
                    StoreU32(ie.payload.data() + site - ent::Payload, e.ref.stored);
            }
            rec.entries.push_back(std::move(ie));
        }
        // The size before the push is the new record's index. It equals the index in src_.records,
        // which is why the numbers in recordIds can go into ImageRef::ToRecord unchanged.
        src_.image.pools[static_cast<size_t>(r.pool)].records.push_back(
            static_cast<int>(src_.image.records.size()));
        src_.image.records.push_back(std::move(rec));
    }
    for (auto& [pool, t] : src_.terminators) {
        ImagePool& p = src_.image.pools[static_cast<size_t>(pool)];
        p.end = t.end;
        p.tail = t.tail;
        if (t.end.isLink() && t.linkStored) {
            p.end.link = ImageRef::Value(*t.linkStored);
        } else if (t.end.isLink()) {
            // A link may lead to a record or to the end of a pool. The reader keeps ids unique
            // across both, so the order of the two lookups does not change the result.
            if (auto rec = src_.recordIds.find(t.linkId); rec != src_.recordIds.end())
                p.end.link = ImageRef::ToRecord(rec->second);
            else if (auto term = src_.terminatorIds.find(t.linkId);
                     term != src_.terminatorIds.end())
                p.end.link = ImageRef::ToTerminator(term->second);
            else
                Err(t.mark, "no record or end has the id " + Quoted(t.linkId));
        }
    }
    if (!diags_.empty())
        return false;
    std::string why;
    if (!WriteImage(src_.image, out, why, &src_.layout)) {
        Err(YAML::Mark::null_mark(), why);
        return false;
    }
    return true;
}

std::string SourceAssembler::Named(const std::string& where) const {
    unsigned pool = 0, offset = 0;
    // "pool 5 offset 120 ..." fills both numbers; a place such as "header" fills none and is
    // returned as it is.
    if (std::sscanf(where.c_str(), "pool %u offset %u", &pool, &offset) != 2)
        return where;
    for (size_t i = 0; i < src_.layout.records.size() && i < src_.records.size(); ++i) {
        const ImagePlace& at = src_.layout.records[i];
        if (!at.placed() || static_cast<unsigned>(at.block) != pool || at.offset != offset)
            continue;
        for (const auto& [id, index] : src_.recordIds)
            if (index == static_cast<int>(i))
                return id + " (" + where + ")";
        break;
    }
    return where;
}

YAML::Mark SourceAssembler::MarkOf(const std::string& where) const {
    unsigned pool = 0, offset = 0;
    if (std::sscanf(where.c_str(), "pool %u offset %u", &pool, &offset) != 2)
        return YAML::Mark::null_mark();
    for (size_t i = 0; i < src_.layout.records.size() && i < src_.records.size(); ++i) {
        const ImagePlace& at = src_.layout.records[i];
        if (at.placed() && static_cast<unsigned>(at.block) == pool && at.offset == offset)
            return src_.records[i].mark;
    }
    // The place may also be that of a pool's end. Only the explicit layout fills
    // layout.terminators; after the builder the list is empty and the result is the null mark.
    if (pool < src_.layout.terminators.size() && src_.layout.terminators[pool].placed() &&
        src_.layout.terminators[pool].offset == offset) {
        if (auto t = src_.terminators.find(static_cast<int>(pool)); t != src_.terminators.end())
            return t->second.mark;
    }
    return YAML::Mark::null_mark();
}

}  // namespace zemo
