#pragma once
// A loaded configuration checked against the catalogue as it is now: the parts the catalogue
// no longer has, the choices it no longer allows for the configuration's base system, and the
// rules its lines now break (maximum counts, exclusions, slots and bays). Used by
// `zemo reprice` on saved configurations, which keep their lines whatever the catalogue became.
//
//     ConfigurationCheck check(catalogue);                  // once
//     for (const CatalogueFinding& f : check.Check(parts, cfg)) ...   // each configuration
//
// A line refers to the catalogue only by its part number, so each line is taken as the record
// that bears its part number and is valid for the base system (else the first one that bears
// it); a line without a part number (a pseudo part, the choice of button 3) as the record of
// that kind with its description. Lines without a record (group headings, text lines) are
// left out. The rules are those of adding a part, checked line by line in the order of the
// lines:
//   - a choice (the first line of an undo group) must be valid for the base system;
//   - a maximum count (316) limits the lines with the part number in the whole configuration;
//   - an exclusion (315) of a line is broken by the part number on that line or an earlier one
//     (a part added before the part that excludes it);
//   - the slots and bays are made again from scratch, line by line: every line's 328 and 317
//     entries create them and its 329 and 318 entries take the best free one that fits, for
//     each unit of the line (the choice 1; a part that an earlier line of its group includes or
//     offers, that line's units times the entry's quantity; else the line's quantity), as the
//     walk of adding the choice multiplies them. The entries are taken in the order of the
//     lines, which is the walk's as long as a record's own slot and bay entries come before the
//     parts it includes (as catalogues write them).

#include <memory>
#include <string>
#include <vector>

#include "engine/partslist.h"
#include "engine/workcfg.h"
#include "refdata/catalogue.h"

namespace zemo {

struct CatalogueFinding {
    std::string kind;  // "removed", "not allowed" or "broken"
    int line = -1;     // the configuration line, from 0
    std::string text;  // UTF-8, as the explanations word it
    std::vector<std::string> details;
};

// The check of many configurations against one catalogue: the catalogue's records are indexed
// once (the catalogue must stay loaded and unchanged while the object lives).
class ConfigurationCheck {
  public:
    explicit ConfigurationCheck(const Catalogue& catalogue);
    ~ConfigurationCheck();
    ConfigurationCheck(const ConfigurationCheck&) = delete;
    ConfigurationCheck& operator=(const ConfigurationCheck&) = delete;

    // `parts` gives the validity rule for the base system of `cfg` (its CatOn is set while the
    // check runs, so that records offered only inside categories count as valid, and
    // restored). The findings in the order of the lines.
    std::vector<CatalogueFinding> Check(PartSelection& parts, const WorkConfig& cfg);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// One configuration checked (the catalogue indexed for it alone).
std::vector<CatalogueFinding> CheckConfiguration(const Catalogue& catalogue, PartSelection& parts,
                                                 const WorkConfig& cfg);

}  // namespace zemo
