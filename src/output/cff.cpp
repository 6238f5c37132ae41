/*
 * Saves and loads configurations as .CFF images and tracks whether the current one differs from
 * what was last recorded. An image is the header, labels, customer fields, resources, groups and
 * lines in that order, and Sections derives each position from the header's counts. Saving settles
 * a name, fills the header's save fields, encodes the areas and writes the result. Loading reads
 * the file, clears the configuration, checks the whole image and only then copies it into the
 * areas and refreshes totals, prices and buttons.
 */
#include "output/cff.h"

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/atomicfile.h"
#include "common/charset.h"
#include "engine/workcfg.h"

namespace zemo {

namespace {

constexpr uint16_t kLineCap = kMaxLines;
constexpr uint16_t kSystemGroupType = 300;
// Two characters without a terminator, so sizeof is exactly the number of bytes to store.
constexpr char kFileVersion[2] = {'V', '7'};

// The counts of a header, as the file or the areas hold them.
struct HeaderCounts {
    // Two more than the configuration's lines; the next three are last indexes or a count that use
    // -1 for none.
    int saveLines = 0;
    int lastGroup = -1;
    int freeSlots = -1;
    int lastRes = -1;
    int labelCount = 0;

    static HeaderCounts From(const uint8_t* header) {
        HeaderCounts c;
        c.saveLines = LoadU16(header + cfghdr::SaveLines);
        c.lastGroup = LoadS16(header + cfghdr::LastGroup);
        c.freeSlots = LoadS16(header + cfghdr::FreeSlots);
        c.lastRes = LoadS16(header + cfghdr::LastRes);
        c.labelCount = LoadS16(header + cfghdr::LabelCount);
        return c;
    }
    bool FitAreas() const {
        // Must hold before bytes are copied by Sections: it keeps the lengths from going negative
        // or past the areas. At least 2 saved lines are needed so that curline() is not negative.
        return saveLines >= 2 && saveLines <= kMaxLines && lastGroup >= -1 &&
               lastGroup < kMaxGroups && lastRes >= -1 && lastRes < kMaxResources &&
               labelCount >= 0 && labelCount <= kMaxLabels;
    }
    int curline() const { return saveLines - 2; }
};

// Where each section of a file lies, from its header's counts.
struct Sections {
    size_t labels, labelsLength;
    size_t customer;
    size_t resources, resourcesLength;
    size_t groups, groupsLength;
    size_t lines, linesLength;
    size_t end;

    // lastRes and lastGroup are last indexes, labelCount and saveLines are counts. Label count 2,
    // lastRes 3, lastGroup 0 and 7 saved lines give 2 labels, 4 resources, 1 group and 7 lines.
    explicit Sections(const HeaderCounts& c) {
        labels = kCfgHeaderBytes;
        labelsLength = c.labelCount > 0 ? size_t(c.labelCount) * kLabelBytes : 0;
        customer = labels + labelsLength;
        resources = customer + kCffCustomerBytes;
        // Resources are stored only from lastRes 1 up; ResourcesAgree skips its check by the same
        // rule, and the two must stay in step.
        resourcesLength = c.lastRes > 0 ? size_t(c.lastRes + 1) * kResBytes : 0;
        groups = resources + resourcesLength;
        groupsLength = size_t(c.lastGroup + 1) * kGroupBytes;
        lines = groups + groupsLength;
        linesLength = size_t(c.saveLines) * kLineBytes;
        end = lines + linesLength;
    }
};

bool HasTerminator(const uint8_t* text, size_t room) {
    return std::memchr(text, 0, room) != nullptr;
}

bool OccupantFits(uint16_t occupant, const HeaderCounts& c) {
    // The free mark is tested before the ranges. Below kLabelOccupant the value is a line index,
    // so 5 lines allow 0 to 4; from there up it is a label index with kLabelOccupant added.
    if (occupant == kOccupantFree)
        return true;
    if (occupant < kLabelOccupant)
        return occupant < c.curline();
    return occupant - kLabelOccupant < c.labelCount;
}

bool ResourcesAgree(const uint8_t* res, const HeaderCounts& c) {
    if (c.lastRes <= 0)
        return true;  // not stored
    // Clear keeps the records of the configuration it empties, occupants and all; an empty
    // configuration saved after it holds them, and nothing reads their occupants.
    const bool occupantsInUse = c.lastGroup >= 0;
    for (int i = 0; i <= c.lastRes; ++i, res += kResBytes) {
        const uint16_t kind = LoadU16(res);
        // The kind is checked even in an empty configuration; only the occupants may be stale
        // there.
        if (kind != kResSlot && kind != kResBay)
            return false;
        if (occupantsInUse && !OccupantFits(LoadU16(res + 2), c))
            return false;
    }
    return true;
}

bool GroupsAgree(const uint8_t* groups, const HeaderCounts& c) {
    int lines = 0;
    for (int g = 0; g <= c.lastGroup; ++g) {
        const uint8_t* group = groups + size_t(g) * kGroupBytes;
        const int lineCount = LoadS16(group);
        // A negative count could otherwise make up for one that is too large and still give the
        // right sum.
        if (lineCount < 0)
            return false;
        lines += lineCount;
        if (g == 0 && LoadU16(group + 2) != kSystemGroupType)
            return false;
        for (int u = 0; u < kMaxUses; ++u) {
            const uint8_t* use = group + kGroupUsesOffset + u * kUseBytes;
            const uint8_t kind = use[0];
            if (kind == kUseNone)
                continue;
            if (kind != kUseCreated && kind != kUseTaken)
                return false;
            // A use names a resource by index, so lastRes itself is the highest allowed.
            if (LoadU16(use + 1) > c.lastRes)
                return false;
        }
    }
    // The groups partition the configuration's lines.
    return lines == c.curline();
}

bool LinesTerminated(const uint8_t* lines, const HeaderCounts& c) {
    // Covers all saved lines, including the two beyond curline, because the copy takes those
    // along. A zero in a record's last byte stops string reads inside that record.
    for (int i = 0; i < c.saveLines; ++i)
        if (lines[size_t(i) * kLineBytes + kLineBytes - 1] != 0)
            return false;
    return true;
}

void SetFileVersion(uint8_t* header) {
    std::memcpy(header + cfghdr::FileVersion, kFileVersion, sizeof kFileVersion);
    StoreU16(header + cfghdr::FileRelease, kCffRelease);
}

}  // namespace

std::string BlankFileName() {
    // NamesNoFile takes this for no name, because it starts with five blanks.
    return std::string(79, ' ');
}

bool NamesNoFile(std::string_view name) {
    return name.empty() || name.substr(0, 5) == "     ";
}

bool ConfirmOverwrite(Ui& ui, const Texts& texts, std::string_view name) {
    std::string text = texts.Program(ProgramText::OverwriteText);
    text += name;
    // Any answer other than OK counts as a refusal.
    return ui.MessageBox(texts.Program(ProgramText::OverwriteCaption), text, BoxButtons::OkCancel,
                         BoxIcon::Stop) == kIdOk;
}

size_t ExtensionPos(std::string_view path) {
    // A dot in a directory name is no extension: in "dir.d/quote" the dot at 3 lies before the
    // slash at 5, so the answer is npos.
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string_view::npos;
    return dot;
}

bool ApplyCffExtension(std::string& name) {
    const size_t dot = ExtensionPos(name);
    if (dot == std::string::npos) {
        name += ".CFF";
        return true;
    }
    // The name is changed in place even when it is then refused: "quote.cff" becomes "quote.CFF"
    // and passes, "quote.txt" becomes "quote.TXT" and fails. Only a to z are touched, so accented
    // letters stay as they are.
    for (size_t i = dot; i < name.size(); ++i)
        if (name[i] >= 'a' && name[i] <= 'z')
            name[i] = static_cast<char>(name[i] - 'a' + 'A');
    return name.compare(dot, 4, ".CFF") == 0;
}

FileDialogParams CffDialogParams(const Texts& texts, int command) {
    FileDialogParams p;
    p.title = texts.Program(command == kCmdSaveConfig     ? ProgramText::SaveConfigTitle
                            : command == kCmdSaveConfigAs ? ProgramText::SaveConfigAsTitle
                                                          : ProgramText::GetConfigTitle);
    p.filterName = texts.Program(ProgramText::ConfigFilter);
    p.filterPattern = "*.CFF";
    p.defaultExtension = "cff";
    p.pathMustExist = true;
    p.hideReadOnly = true;
    return p;
}

uint16_t SaveLen(int labelCount, int lastRes, int lastGroup, int saveLines) {
    // Takes the last indexes as they are, not the counts. An empty configuration (no labels, both
    // indexes -1, 2 lines) gives 276 - 18 - 154 + 108 = 212. Only the low 16 bits are kept, so a
    // sum of 70000 is stored as 4464; the load checks here do not read this field.
    const int sum = 276 + 30 * labelCount + 18 * lastRes + 154 * lastGroup + 54 * saveLines;
    return static_cast<uint16_t>(sum);
}

namespace {

// The save fields of `header` for the configuration the areas hold.
void FillSaveFieldsOf(uint8_t* header, const WorkAreas& areas) {
    // The inverse of HeaderCounts::curline: 5 lines are stored as 7.
    const int saveLines = areas.curline + 2;
    StoreU16(header + cfghdr::SaveLines, static_cast<uint16_t>(saveLines));
    StoreU16(header + cfghdr::SaveLen,
             SaveLen(areas.LabelCount(), areas.LastRes(), areas.LastGroup(), saveLines));
    StoreU16(header + cfghdr::LineCap, kLineCap);
}

// The file image of the areas under the header `header`.
Bytes EncodeWithHeader(const WorkAreas& areas, const uint8_t* header) {
    // The counts come from the header passed in, not from the areas, so its save fields must be
    // filled before this call.
    const HeaderCounts c = HeaderCounts::From(header);
    // An empty result means that the counts do not fit; SaveConfig treats it as a failed save.
    if (!c.FitAreas())
        return {};
    const Sections s(c);
    Bytes out(s.end);
    std::memcpy(out.data(), header, kCfgHeaderBytes);
    // Stamps the copy only. The live header gets the version in SaveConfig, after the write has
    // been tried.
    SetFileVersion(out.data());
    std::memcpy(out.data() + s.labels, areas.ptrFac(), s.labelsLength);
    std::memcpy(out.data() + s.customer, areas.ptrCus(), kCffCustomerBytes);
    std::memcpy(out.data() + s.resources, areas.ptrRes(), s.resourcesLength);
    std::memcpy(out.data() + s.groups, areas.ptrUdo(), s.groupsLength);
    std::memcpy(out.data() + s.lines, areas.ptrTxt(), s.linesLength);
    return out;
}

}  // namespace

void FillSaveFields(WorkAreas& areas) {
    FillSaveFieldsOf(areas.ptrCfg(), areas);
}

Bytes EncodeConfig(const WorkAreas& areas) {
    // Call FillSaveFields first, or the image is laid out by the counts of an earlier save.
    return EncodeWithHeader(areas, areas.ptrCfg());
}

Bytes SaveImage(const WorkAreas& areas) {
    // Works on a copy of the header, so asking about unsaved changes does not alter the
    // configuration.
    uint8_t header[kCfgHeaderBytes];
    std::memcpy(header, areas.ptrCfg(), kCfgHeaderBytes);
    FillSaveFieldsOf(header, areas);
    return EncodeWithHeader(areas, header);
}

Bytes RecordedPart(Bytes image) {
    if (image.size() < size_t{kCfgHeaderBytes})
        return image;
    // Blanks the price in every line record so that images compare equal when only prices differ.
    // The loop bound also respects the real size, so an image shorter than its counts claim is not
    // written past its end.
    const Sections s(HeaderCounts::From(image.data()));
    for (size_t line = s.lines; line + kLineBytes <= std::min(s.end, image.size());
         line += kLineBytes)
        std::memset(image.data() + line + kColPrice, ' ', kPriceChars);
    return image;
}

int CheckConfigImage(ByteSpan file) {
    // The order matters: the size is tested before the header is read, the release before the
    // counts so that an old file gets its own message, and the counts before they are turned into
    // offsets.
    if (file.size() < size_t{kCfgHeaderBytes})
        return cffmsg::kDamaged;
    if (LoadU16(file.data() + cfghdr::FileRelease) < kCffOldestRelease)
        return cffmsg::kOldRelease;
    const HeaderCounts c = HeaderCounts::From(file.data());
    // FitAreas leaves out freeSlots, so its range is tested here: with lastRes 3 it may be -1 to
    // 4.
    if (!c.FitAreas() || c.freeSlots < -1 || c.freeSlots > c.lastRes + 1)
        return cffmsg::kDamaged;
    const Sections s(c);
    // Only a file that is too short is refused; bytes after the last section are ignored.
    if (file.size() < s.end)
        return cffmsg::kDamaged;
    const uint8_t* data = file.data();
    for (int f = 0; f < kCustomerFields; ++f)
        if (!HasTerminator(data + s.customer + f * kCustomerFieldBytes, kCustomerFieldBytes))
            return cffmsg::kDamaged;
    if (!ResourcesAgree(data + s.resources, c) || !GroupsAgree(data + s.groups, c) ||
        !LinesTerminated(data + s.lines, c))
        return cffmsg::kDamaged;
    return 0;
}

void ApplyConfigImage(ByteSpan file, WorkAreas& areas) {
    // Checks nothing itself: the image must have passed CheckConfigImage, or the copies could run
    // past the file or the areas.
    const HeaderCounts c = HeaderCounts::From(file.data());
    const Sections s(c);
    // Comes before the copies so that records the file does not cover hold no leftovers of the
    // previous configuration.
    areas.Reset();
    const uint8_t* data = file.data();
    std::memcpy(areas.ptrCfg(), data, kCfgHeaderBytes);
    std::memcpy(areas.ptrFac(), data + s.labels, s.labelsLength);
    std::memcpy(areas.ptrCus(), data + s.customer, kCffCustomerBytes);
    std::memcpy(areas.ptrRes(), data + s.resources, s.resourcesLength);
    std::memcpy(areas.ptrUdo(), data + s.groups, s.groupsLength);
    std::memcpy(areas.ptrTxt(), data + s.lines, s.linesLength);
    areas.curline = c.curline();
}

int DecodeConfig(ByteSpan file, WorkAreas& areas) {
    // A refused image leaves the areas untouched, unlike LoadConfigImage, which clears first.
    if (int refusal = CheckConfigImage(file); refusal != 0)
        return refusal;
    ApplyConfigImage(file, areas);
    return 0;
}

std::optional<std::string> ConfigIdTitle(const uint8_t* customerArea) {
    const char* field = reinterpret_cast<const char*>(customerArea);
    // Stops one byte before the field's end, so a field without a terminator is not read past.
    const size_t length = strnlen(field, kCustomerFieldBytes - 1);
    const std::string_view id(field, length);
    // Only the first 8 characters decide: eight blanks followed by text still count as no title.
    if (id.empty() || id.substr(0, 8).find_first_not_of(' ') == std::string_view::npos)
        return std::nullopt;
    return std::string(id);
}

void ReportSaveFailure(Ui& ui, std::string_view fileName, int error) {
    std::string text(fileName);
    text += "\n";
    text += std::strerror(error);
    ui.MessageBox("", text, BoxButtons::Ok, BoxIcon::Stop);
}

std::string FileSystemPath(std::string_view name) {
    // Names are held in code page 1252 and converted only where a file is opened or written.
    return Cp1252ToUtf8(name);
}

std::optional<std::string> ConfigFiles::SaveName(int command) {
    if (command == kCmdSaveConfig) {
        // A plain save starts from the name of the configuration's own file and asks before
        // overwriting it. With no such name yet, or for any other command, the dialog chooses.
        names_.szFileName = names_.szCfgFileName;
        if (!names_.szFileName.empty() && !ConfirmOverwrite(ui_, texts_, names_.szFileName))
            return std::nullopt;
    }
    if (names_.szFileName.empty() || command != kCmdSaveConfig) {
        std::optional<std::string> chosen = ui_.FileDialog(CffDialogParams(texts_, command));
        if (!chosen)
            return std::nullopt;
        names_.szFileName = *chosen;
    }
    return names_.szFileName;
}

int ConfigFiles::SaveConfig(int command) {
    WorkAreas& areas = cfg_.areas();
    texts_.ZEMOGetMessage(cffmsg::kSaving);
    // Returns 2 when the user backs out or the name is blank, 4 when the save fails and 0 when it
    // is done.
    if (!SaveName(command) || NamesNoFile(names_.szFileName)) {
        texts_.ZEMOGetMessage(cffmsg::kCancelled);
        return 2;
    }
    if (!ApplyCffExtension(names_.szFileName)) {
        texts_.ZEMOGetMessage(cffmsg::kNotCff);
        return 4;
    }
    // Must come before EncodeConfig, which lays out the image by these header fields.
    FillSaveFields(areas);
    const Bytes image = EncodeConfig(areas);
    if (image.empty())
        return 4;
    int error = 0;
    const SaveStatus saved =
        SaveFileVia(*writer_, FileSystemPath(names_.szFileName), image, &error);
    if (saved != SaveStatus::Saved)
        ReportSaveFailure(ui_, names_.szFileName, error);
    switch (saved) {
        case SaveStatus::NotCreated:
        case SaveStatus::NotReplaced:
            // The name is blanked when no file was made under it; after a failed write it is kept.
            // In both cases szCfgFileName and lastRecorded_ stay, so the changes still count as
            // unsaved.
            names_.szFileName = BlankFileName();
            return 4;
        case SaveStatus::NotWritten:
            SetFileVersion(areas.ptrCfg());
            return 4;
        case SaveStatus::Saved:
            break;
    }
    SetFileVersion(areas.ptrCfg());
    names_.szCfgFileName = names_.szFileName;
    texts_.ZEMOGetMessage(cffmsg::kSaved);
    // From here on HasUnsavedChanges compares with what was just written.
    lastRecorded_ = RecordedPart(image);
    return 0;
}

bool ConfigFiles::HasUnsavedChanges() const {
    const WorkAreas& areas = cfg_.areas();
    // A configuration without lines never counts as changed, and a difference in prices alone does
    // not either.
    return areas.curline > 0 && RecordedPart(SaveImage(areas)) != lastRecorded_;
}

int ConfigFiles::GetConfig() {
    std::optional<std::string> chosen = ui_.FileDialog(CffDialogParams(texts_, kCmdGetConfig));
    // Cancelling keeps the current configuration, since clearing starts only in LoadConfigImage.
    if (!chosen) {
        texts_.ZEMOGetMessage(cffmsg::kLoadCancelled);
        return 4;
    }
    return LoadConfig(*chosen);
}

int ConfigFiles::LoadConfig(std::string_view name, ReadFailure* why) {
    names_.szFileName = std::string(name);
    lastOpenFailure_.reset();
    ReadFailure failure = ReadFailure::None;
    // Reset so that a failure which sets no errno is not reported with an older reason.
    errno = 0;
    std::optional<Bytes> file =
        ReadFilePrefix(FileSystemPath(names_.szFileName), kCffMaxBytes, &failure);
    // Taken before the second attempt below can overwrite errno.
    const int error = file ? 0 : errno;
    if (!file) {
        // A save upper-cases the extension ("quote.cff" is written as "quote.CFF"); on a file
        // system that tells the two apart, the name a user saved under must load that file.
        std::string saved = names_.szFileName;
        const size_t dot = ExtensionPos(saved);
        for (size_t i = dot == std::string::npos ? saved.size() : dot; i < saved.size(); ++i)
            if (saved[i] >= 'a' && saved[i] <= 'z')
                saved[i] = static_cast<char>(saved[i] - 'a' + 'A');
        if (saved != names_.szFileName) {
            // Passes no failure pointer, so if both attempts fail the reported reason is the one
            // for the name as given.
            file = ReadFilePrefix(FileSystemPath(saved), kCffMaxBytes);
            if (file)
                names_.szFileName = saved;
        }
    }
    if (!file) {
        if (why)
            *why = failure;
        lastOpenFailure_ = OpenFailure{std::string(name), failure, error};
        texts_.ZEMOGetMessage(cffmsg::kCannotOpen);
        return 2;
    }
    if (why)
        *why = ReadFailure::None;
    return LoadConfigImage(*file);
}

int ConfigFiles::LoadConfigImage(ByteSpan file) {
    // Loading always begins by clearing; a refused file leaves the configuration so.
    undo_.DoClear();
    if (int refusal = CheckConfigImage(file); refusal != 0) {
        texts_.ZEMOGetMessage(refusal);
        return 4;
    }
    WorkAreas& areas = cfg_.areas();
    ApplyConfigImage(file, areas);
    names_.szCfgFileName = names_.szFileName;
    // The totals are counted from the resources just copied, so this has to follow
    // ApplyConfigImage.
    cfg_.TotSlots = cfg_.CountKind(kResSlot);
    cfg_.TotBays = cfg_.CountKind(kResBay);

    char totSys[8];
    std::snprintf(totSys, sizeof totSys, "%d", areas.NumSystems());
    window_.SetTotSys(totSys);
    pricing_.ReCalc();
    for (int g = 0; g <= areas.LastGroup(); ++g) ValidButtons(buttons_, cfg_.GroupType(g), 1);
    const std::optional<std::string> title = ConfigIdTitle(areas.ptrCus());
    window_.SetMainTitle(title ? std::optional<std::string_view>(*title) : std::nullopt);
    // As loaded and priced again: a file opened and left as it is asks for no save, even when
    // its prices have moved since.
    lastRecorded_ = RecordedPart(SaveImage(areas));
    return 0;
}

int ConfigFiles::RestoreConfigImage(ByteSpan image) {
    // LoadConfigImage treats what it loads as the recorded state of the file in szFileName.
    // Putting the names and lastRecorded_ back keeps the link to the real file, so restored
    // content that differs from the last save still counts as unsaved. This happens on a refused
    // image too.
    const std::string fileName = names_.szFileName;
    const std::string cfgFileName = names_.szCfgFileName;
    Bytes lastImage = lastRecorded_;
    const int rc = LoadConfigImage(image);
    names_.szFileName = fileName;
    names_.szCfgFileName = cfgFileName;
    lastRecorded_ = std::move(lastImage);
    return rc;
}

}  // namespace zemo
