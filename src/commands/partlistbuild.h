#pragma once
// A configuration built from a list of parts, and which base systems take a whole list. The
// list's first base system (or the one named) is chosen first; every other part is added as a
// choice from its category's list would add it, quantity times, in the list's order, through
// the engine's own rules. The option dialogs are answered from the list: an optional part is
// taken when the list holds it (that use counts against the list's quantity, as does every
// part that comes with a choice), declined otherwise; an exclusive group takes the member the
// list holds, and when it holds none a group that must be answered refuses the part (one that
// may be declined is declined). A part that is in no list is added through the first record
// of a list that brings it (includes it, or offers it as an option or a group member): a
// keyboard through its language variant.
//
//     PartListBuilder builder(session);
//     BuildOutcome o = builder.Build(list);            // o.refusals: what was not added, and why
//     std::vector<FitRow> rows = FitSystems(session, list);   // fitting ones first, cheapest first

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "commands/partlist.h"
#include "commands/session.h"
#include "engine/addpart.h"

namespace zemo {

// A part of the list that was not added (all of its copies from the first refused one on).
struct PartListRefusal {
    std::string partNumber;  // window character set, trailing blanks removed
    int notAdded = 1;
    int listed = 1;
    std::vector<KindLine> why;  // the explanation's lines
};

struct BuildOutcome {
    bool systemAdded = false;
    std::string system;  // the base system's part number
    std::vector<PartListRefusal> refusals;
};

class PartListBuilder : private OptionAnswers {
  public:
    explicit PartListBuilder(Session& session) : s_(session) {}

    // The base systems of the catalogue (the system records of pool 0 with a part number), in
    // catalogue order.
    std::vector<CatRecord> Systems() const;
    // The base system record of part number `pn`; null when there is none.
    CatRecord FindSystem(std::string_view pn) const;
    // The list's first part that is a base system; null when it names none.
    CatRecord ListedSystem(const PartList& list) const;

    // Clears the configuration and builds `list` on `system`. With `firstRefusalOnly` the build
    // stops at the first part refused and shows no message (a trial); with `skipListedSystems`
    // the list's base systems are passed over (the list is built on another system).
    BuildOutcome Build(const PartList& list, const CatRecord& system, bool firstRefusalOnly = false,
                       bool skipListedSystems = false);

  private:
    // A record chosen as a user would choose it: from the list of category `type`.
    struct Choice {
        CatRecord record;
        uint16_t type = 0;
        bool fromCategory = false;  // a member of a category record
        bool bringsIt = false;      // a record that brings the part (the part is in no list)
    };
    // Where part `pn` can be chosen for the current system; nullopt with `why` when nowhere.
    std::optional<Choice> FindChoice(std::string_view pn, std::vector<KindLine>& why);
    // AddPart as the parts list runs it; the explanation's lines in `why` when refused.
    bool Choose(const Choice& choice, std::vector<KindLine>& why);
    // The two lines of a refusal the builder explains itself, what and the rule, added to `why`.
    void Refuse(std::vector<KindLine>& why, const std::string& part, const std::string& rule) const;
    // The parts that came with the last choice (lines from `firstLine` on) count against the
    // list; the line of the part chosen itself (`chosen`) was counted before.
    void CountLinesAgainstList(int firstLine, std::string_view chosen);
    int Available(const std::string& pn) const;

    bool TakeOption(const CatRecord& owner, const CatRecord& option) override;
    int ChooseMember(const CatRecord& owner, int group, const std::vector<CatRecord>& members,
                     bool required) override;

    Session& s_;
    std::map<std::string, int> remaining_;  // part number (7 characters) -> copies still listed
    std::map<std::string, int> promised_;   // options and members taken by the current choice
    // The list's description lines not yet matched by a never-priced option or member.
    std::vector<std::string> descriptions_;
    bool trial_ = false;  // a build of the fit: no message shown, none left waiting
    // A never-priced option or member whose description the list shows, taken for it.
    bool TakeByDescription(const CatRecord& r);
};

// One base system's answer to a list.
struct FitRow {
    std::string system;       // window character set, trailing blanks removed
    std::string description;  // the system's description, trailing blanks removed
    bool fits = false;
    float total = 0.0f;       // all systems
    std::string totalText;    // as the total cell shows it (grouped, separators of the country)
    std::string totalNumber;  // as a number: "." and the format's decimals, no grouping
    int freeSlots = 0;
    int freeBays = 0;
    std::optional<PartListRefusal> refusal;  // the first part refused, where it does not fit
};

// Builds `list` on every base system (the list's own base systems passed over) and answers:
// the systems that take every part first, cheapest total first, then the others in catalogue
// order. The configuration is left as the last build made it.
std::vector<FitRow> FitSystems(Session& session, const PartList& list);

// The parts of the configuration as a list, for building it on another system: every line's
// part number with its quantity, except the base system's own line and the parts that the base
// system brings by itself (what it includes).
PartList ConfigurationParts(Session& session);

// The free slot and bay records of the configuration.
int FreeResources(const WorkConfig& cfg, uint16_t kind);

}  // namespace zemo
