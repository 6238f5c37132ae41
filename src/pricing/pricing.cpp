/*
 * Prices configuration lines under one active option and keeps the total and the title in step
 * with it. ActiveDesc reads the profile, so GetProfile must come before ReadPrices. A look-up
 * finds the part in the loaded table and works its fields through the option's discount, tax and
 * formula; PriceLine writes the result into the work area's price column and adds it to TotPrice_.
 * PriceMethod switches the option, reloads the table when the source differs and ends in ReCalc,
 * which prices the lines again. TracePart follows the same look-up on its own copies and leaves
 * this state alone.
 */
#include "pricing/pricing.h"

#include <algorithm>
#include <cstring>

#include "pricing/discountdlg.h"
#include "pricing/numscan.h"

namespace zemo {

namespace {

// Pseudo part numbers are never priced.
bool IsDisplayable(std::string_view partNum) {
    // strchr also matches the terminating 0 of its list, so a part number starting with a 0 byte
    // would count as a pseudo part without the last test.
    return partNum.empty() || std::strchr("$*#-", partNum[0]) == nullptr || partNum[0] == 0;
}

// Whether the first `n` characters of a field are all blanks (true for n <= 0).
bool Blank(const char* field, int n) {
    for (int i = 0; i < n; ++i)
        if (field[i] != ' ')
            return false;
    return true;
}

// Two options read the same price table when they name the same files and columns.
bool SameSource(const PriceDesc& a, const PriceDesc& b) {
    // Discount, tax mode and formula are left out because they are applied at each look-up, not
    // when the table is loaded.
    return a.FilenameText() == b.FilenameText() && a.AddendaText() == b.AddendaText() &&
           a.PartPos == b.PartPos && a.PricePos == b.PricePos && a.PriceLth == b.PriceLth &&
           a.TaxPos == b.TaxPos && a.TaxLth == b.TaxLth;
}

template <size_t N>
void FillBlank(std::array<char, N>& field) {
    std::fill(field.begin(), field.end() - 1, ' ');
    field[N - 1] = 0;
}

}  // namespace

Pricing::Pricing(Texts& texts, WorkAreas& areas, Ui& ui, FontHost& fonts, ErrorReporter& errors,
                 const Startup& startup, LoadStatus& status)
    : texts_(texts),
      areas_(areas),
      ui_(ui),
      errors_(errors),
      startup_(startup),
      status_(status),
      settings_(texts, fonts, startup.szParmDirectory, startup.scale) {
    FillBlank(type_);
    FillBlank(DiscountHeading_);
    FillBlank(dDate_);
}

int Pricing::GetProfile() {
    PriceType_ = 0;
    return profile_.GetProfile(startup_.szDefPath, status_);
}

void Pricing::CopyTypeHeading() {
    std::memcpy(type_.data(), profile_.Desc(0).Heading.data(), kHeadingChars);
}

// Returns 0, 2 when the file cannot be opened, or 8 when its contents are refused. On failure
// status_ keeps the file name, and after a refusal the line too, for the error message; success
// clears both.
int Pricing::LoadPriceFile(const std::string& name, const PriceDesc& desc) {
    TextFileReader reader;
    status_.fName = name;
    status_.LineNum = 0;
    if (reader.ZEMOOpenFile(startup_.szDefPath + name) != 0)
        return 2;
    PriceListReading reading;
    reading.words = &noticeWords_;
    if (table_.ProcessPrice(reader, desc, status_.InitError, &reading) != 0) {
        status_.LineNum = reader.LineNum();
        return 8;
    }
    if (std::string notice = StartupNotice(name, reading); !notice.empty())
        listNotices_.push_back(std::move(notice));
    status_.LineNum = 0;
    status_.fName.clear();
    return 0;
}

int Pricing::ReadPrices() {
    table_.Reset();
    listNotices_.clear();
    const PriceDesc& d = ActiveDesc();
    std::memcpy(dDate_.data(), d.Date.data(), kDateChars);
    int r = LoadPriceFile(std::string(d.FilenameText()), d);
    if (r == 2) {
        // The main list is required, so a failed open becomes 8, with InitError reset to 0 because
        // no line was at fault.
        status_.InitError = 0;
        return 8;
    }
    if (r != 0)
        return r;
    // Taken before the addenda is appended: TracePart tells the two files apart by this count.
    mainRecords_ = table_.count();
    if (!d.AddendaText().empty()) {
        // A missing addenda file is skipped without a message.
        r = LoadPriceFile(std::string(d.AddendaText()), d);
        if (r == 8)
            return r;
    }
    // A skipped addenda leaves its name in status_, so it is cleared here as well.
    status_.LineNum = 0;
    status_.fName.clear();
    return 0;
}

void Pricing::LoadSettings() {
    loadSettingsResult_ = settings_.LoadSettings();
}

int Pricing::QueryPartPrice(std::string_view partNum, uint16_t partType, float& out) {
    return QueryPartPrice(partNum, partType, ActiveDesc(), out);
}

int Pricing::QueryPartPrice(std::string_view partNum, uint16_t partType, const PriceDesc& desc,
                            float& out) {
    const int i = table_.Find(partNum);
    // A part that is not found leaves out, fPrice_ and fTax_ untouched.
    if (i < 0)
        return 0;
    // The fields were read when the table was loaded, with the widths of this same option
    // unless a caller asks with other columns.
    const PriceTable::Values& v = table_.values(i);
    // The option's widths are clamped before comparing, so that an out-of-range width does not
    // count as a difference. When the widths do differ, the record's text is read again with the
    // caller's.
    if (v.priceLth != std::clamp<int>(desc.PriceLth, 0, kMaxFieldLth) ||
        v.taxLth != std::clamp<int>(desc.TaxLth, 0, kMaxFieldLth))
        return PriceOfRecord(table_.record(i), desc, partType, eval_, fPrice_, fTax_, out);
    return PriceOfFields(v.price, v.tax, desc, partType, eval_, fPrice_, fTax_, out);
}

PriceTrace Pricing::TracePart(std::string_view partNum, uint16_t partType) const {
    PriceTrace t;
    const PriceDesc& d = ActiveDesc();
    const std::string_view heading = d.HeadingText();
    // For an all-blank heading find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
    // an empty string.
    t.option = std::string(heading.substr(0, heading.find_last_not_of(' ') + 1));
    if (d.Formula[0] != 0) {
        const std::string_view f(d.Formula.data(), kFormulaBytes);
        t.formula = std::string(f.substr(0, f.find_last_not_of(' ') + 1));
    }
    t.discount = d.Discount == 1;
    t.software = partType == kSoftwareType;
    t.discountPct = t.software ? d.SwDiscount : d.HwDiscount;
    t.taxMode = d.TaxMode;
    t.decimals = d.Decimals();
    t.column = kUnpriced;
    const int i = table_.Find(partNum);
    if (i < 0)
        return t;
    t.found = true;
    const bool main = i < mainRecords_;
    const std::string_view file = main ? d.FilenameText() : d.AddendaText();
    t.file = std::string(file.substr(0, file.find_last_not_of(' ') + 1));
    t.line = main ? i + 1 : i - mainRecords_ + 1;
    const PriceTable::Values& v = table_.values(i);
    if (v.priceLth != std::clamp<int>(d.PriceLth, 0, kMaxFieldLth) ||
        v.taxLth != std::clamp<int>(d.TaxLth, 0, kMaxFieldLth)) {
        t.price = ReadField(table_.record(i).PriceText, d.PriceLth);
        t.tax = ReadField(table_.record(i).TaxText, d.TaxLth);
    } else {
        t.price = v.price;
        t.tax = v.tax;
    }
    // A copy of the evaluator, so that the trace leaves what it carries from one evaluation
    // to the next as pricing left it.
    FormulaEvaluator eval = eval_;
    eval.SetSteps(&t.steps);
    float out = 0.0f;
    // The list price and tax go into the trace instead of fPrice_ and fTax_, which is what lets
    // this method be const.
    t.priced = PriceOfFields(t.price, t.tax, d, partType, eval, t.listPrice, t.taxValue, out) == 1;
    if (t.priced) {
        t.unit = out;
        t.column = PriceColumnText(out);
    }
    return t;
}

std::string Pricing::FormatMoney(float unit) const {
    return FormatFixed(unit, kPriceColumnChars, ActiveDesc().Decimals());
}

std::string Pricing::PriceColumnText(float unit) const {
    // Drops one decimal at a time until the text fits: 123456.78 takes 9 characters with two
    // decimals, so the column gets "123456.8". The width argument matters too, since PriceLine
    // copies 8 characters from the result.
    for (int decimals = ActiveDesc().Decimals(); decimals >= 0; --decimals) {
        std::string s = FormatFixed(unit, kPriceColumnChars, decimals);
        if (s.size() <= kPriceColumnChars)
            return s;
    }
    return std::string(kPriceColumnChars, '*');
}

void Pricing::PriceLine(int line, std::string_view partNum, int quantity, uint16_t partType) {
    if (!IsDisplayable(partNum))
        return;
    if (line < 0 || line >= kMaxLines)
        return;
    char* column = areas_.line(line) + kPriceColumn;
    Written& w = written_[static_cast<size_t>(line)];
    float unit = 0.0f;
    if (QueryPartPrice(partNum, partType, unit)) {
        // The product and sum are formed in double and cut to float after each line, so the order
        // of lines can affect the last digits. TotalTraceText repeats the same arithmetic and must
        // change with it.
        TotPrice_ = static_cast<float>(TotPrice_ + static_cast<double>(quantity) * unit);
        const std::string text = PriceColumnText(unit);
        std::memcpy(column, text.data(), kPriceColumnChars);
        w.unit = unit;
    } else {
        std::memcpy(column, kUnpriced, kPriceColumnChars);
        w.unit = 0.0f;
    }
    // Remembers the column as written; LinePrice trusts the exact unit only while the column still
    // matches.
    std::memcpy(w.text.data(), column, kPriceColumnChars);
    w.valid = true;
}

int Pricing::GetPrice(std::string_view partNum, int quantity, uint16_t partType) {
    PriceLine(areas_.curline, partNum, quantity, partType);
    return 0;
}

float Pricing::LinePrice(int line) const {
    if (line < 0 || line >= kMaxLines)
        return 0.0f;
    const char* column = areas_.line(line) + kPriceColumn;
    const Written& w = written_[static_cast<size_t>(line)];
    // A unit of 225.15001 shows as 225.15, so reading the column back would lose the difference.
    // Once the column has been altered, its text counts instead.
    if (w.valid && std::memcmp(w.text.data(), column, kPriceColumnChars) == 0)
        return w.unit;
    float v = 0.0f;
    return ScanFloat(std::string_view(column, kPriceColumnChars), 8, v) ? v : 0.0f;
}

void Pricing::ReCalc() {
    const int lines = std::clamp(areas_.curline, 0, kMaxLines);
    const uint8_t* groups = areas_.ptrUdo();
    // A group record starts with its line count, signed 16 bits, followed at byte 2 by its
    // category.
    auto lineCount = [&](int g) { return LoadS16(groups + g * kGroupBytes); };
    auto groupType = [&](int g) { return LoadU16(groups + g * kGroupBytes + 2); };

    TotPrice_ = 0.0f;
    int group = 0;
    int left = lineCount(0);
    for (int i = 0; i < lines; ++i) {
        while (left <= 0 && group + 1 < kMaxGroups) left = lineCount(++group);
        const uint16_t partType = groupType(group);
        // Counted before the blank test, because a blank line still takes up a place in its group.
        --left;
        const char* l = areas_.line(i);
        if (Blank(l, kPartNumChars))
            continue;
        // The quantity column only: a blank one counts as 0.
        int quantity = 0;
        if (!ScanInt(std::string_view(l + kQtyColumn, kPriceColumn - kQtyColumn), quantity))
            quantity = 0;
        PriceLine(i, std::string_view(l, kPartNumChars), quantity, partType);
    }

    std::fill(type_.begin(), type_.end() - 1, ' ');
    if (ActiveDesc().Discount)
        std::memcpy(type_.data(), DiscountHeading_.data(), kTitleChars);
    else
        std::memcpy(type_.data(), ActiveDesc().Heading.data(), kHeadingChars);
}

bool Pricing::AsksForDiscount(int command) const {
    const int k = command - kCmdPricing;
    return k >= 0 && k < TotPriceDescs() && profile_.Desc(k).Discount != 0;
}

bool Pricing::GetDiscount() {
    // Works on PriceType_, so PriceMethod switches the option before calling. Confirmed
    // percentages are stored in the profile and stay with the option for later look-ups.
    PriceDesc& d = profile_.Desc(PriceType_);
    hwsDiscount_ = FormatFixed(d.HwDiscount, 2);
    swsDiscount_ = FormatFixed(d.SwDiscount, 2);
    DISCOUNTDLGPROC proc(texts_, ui_, hwsDiscount_, swsDiscount_);
    if (ui_.RunDialog(kDiscountDialog, proc) != 1)
        return false;
    // The dialog ends only with two numbers, so both read.
    static_cast<void>(ScanFloat(hwsDiscount_, 0, d.HwDiscount));
    static_cast<void>(ScanFloat(swsDiscount_, 0, d.SwDiscount));
    return true;
}

int Pricing::PriceMethod(int command) {
    const int k = command - kCmdPricing;
    if (k < 0 || k >= TotPriceDescs())
        return 2;
    const int16_t old = PriceType_;
    PriceType_ = static_cast<int16_t>(k);
    const PriceDesc& d = ActiveDesc();
    if (!d.Discount) {
        FillBlank(DiscountHeading_);
    } else {
        if (!GetDiscount()) {
            // GetDiscount needed the new option active; cancelling puts the former one back before
            // the menu, table or lines are touched.
            PriceType_ = old;
            return 2;
        }
        std::string h = HeadingText(texts_, 84, 9) + ": " + std::string(d.HeadingText()) + " " +
                        HeadingText(texts_, 85, 3) + " " + hwsDiscount_ + " " +
                        HeadingText(texts_, 86, 3) + " " + swsDiscount_;
        // Pads or cuts to exactly the 50 characters copied next.
        h.resize(kTitleChars, ' ');
        std::memcpy(DiscountHeading_.data(), h.data(), kTitleChars);
    }

    MenuHost& menu = ui_.Menu();
    // Unchecking comes first: when the active option is chosen again both commands are the same,
    // and the reverse order would leave it unchecked.
    menu.CheckItem(kCmdPricing + old, false);
    menu.CheckItem(kCmdPricing + PriceType_, true);

    // A failed load is reported but does not undo the switch; ReCalc then prices with whatever the
    // table holds.
    if (!SameSource(profile_.Desc(old), d) && ReadPrices() != 0) {
        errors_.DoError(status_.InitError);
        // The box has named the file and line; no file is being read any more.
        status_.fName.clear();
        status_.LineNum = 0;
    }
    ReCalc();
    return 0;
}

}  // namespace zemo
