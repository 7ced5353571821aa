/*
 * Keeps pilots, planes and units in step: it mans planes, folds empty detachments into their
 * parents, repairs pilot records and runs the units' morale, learning and promotions.
 * AssignPilotsToPlanes drops the pilots' old seats, then walks the planes and takes pilots from a
 * ranking per unit, adjusting the units' plane tallies as it goes. AdjustMorale works unit by
 * unit, first on the leader and morale, then on each pilot, then on promotion. A pilot and his
 * plane name each other, so both links must change together, and a change of a pilot's group is
 * followed by NotePilotGroup.
 */
#include "game/sim/economy/pilots_morale.h"

#include <algorithm>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/turn_loop.h"
#include "game/screen_calls.h"

namespace {

// Ready planes wanted, indexed by role 0 to 8; ReadyPlaneTarget checks the range first.
constexpr uint8_t kRoleTarget[9] = {36, 12, 4, 48, 32, 24, 12, 4, 48};
// Read as a signed number this is -1, which LeaderOf and the test for a vacant lead in
// AdjustMorale rely on.
constexpr uint32_t kNoLeader = 0xFFFFFFFFu;

bool IsLinkedPilot(int64_t p) {
    // Slot 0 counts as no pilot, just like -1.
    return p >= 1 && p < kPilotSlots;
}

int32_t LeaderOf(const Group& g) {
    const int32_t l = static_cast<int32_t>(g.leader);
    return IsLinkedPilot(l) ? l : -1;
}

void Bump(uint8_t* tally, int32_t by) {
    if (tally == nullptr) return;
    // Held to 0 to 255 so that lowering an empty tally leaves 0 instead of wrapping to 255.
    const int32_t v = *tally + by;
    *tally = static_cast<uint8_t>(std::clamp(v, 0, 255));
}

uint8_t Tally(const Group& g, int32_t status) {
    return PlanesByStatus(g, status);
}

} // namespace

// Gives the lowest of the ten ranks ValidatePilot allows a nationality: 11 to 20 for the Axis, 25
// to 34 for Americans and 0 to 9 for the rest.
int32_t FirstRankOf(int32_t nationality) {
    if (IsAxisNationality(nationality)) return 11;
    return nationality == NAT_AMERICAN ? 25 : 0;
}

int32_t ReadyPlaneTarget(int32_t group, bool americanException) {
    const int32_t role = GetGroupRole(group);
    // A role outside the table wants no ready planes, so AssignPilotsToPlanes mans none from its
    // reserve.
    if (role < 0 || role > 8) return 0;
    if (americanException && role == UNIT_SQUADRON && gGroup[group].nationality == NAT_AMERICAN) return 16;
    return kRoleTarget[role];
}

void ValidatePilot(int32_t pilot) {
    if (gPilot == nullptr || !IsPilotIndex(pilot)) return;
    Pilot& p = gPilot[pilot];
    // A name that does not begin with a capital letter marks an unusable record. The slot is freed
    // and leaves its group, and the rank and nationality rules below are skipped.
    if (p.name[0] < 'A' || p.name[0] > 'Z') {
        p.status = PILOT_FREE;
        p.unavailable = 250;
        p.group = 0;
        NotePilotGroup(pilot);
        return;
    }
    if (IsGroupIndex(p.group)) {
        Group& g = gGroup[p.group];
        p.nationality = g.nationality;
        // Fills in the experience of a unit that has arrived but has none yet; group 0 is left
        // out.
        if (p.group > 0 && g.experience == 0 && g.arrivalDelay == 0)
            g.experience = static_cast<uint8_t>(GetListedGroupSkill(p.group));
    }
    const int32_t first = FirstRankOf(p.nationality);
    // For an American, rank 3 becomes 26 and rank 40 becomes 25. This runs after the nationality
    // is taken from the group, since the range depends on it.
    if (p.rank < first)
        p.rank = static_cast<uint8_t>(first + 1);
    else if (p.rank > first + 9)
        p.rank = static_cast<uint8_t>(first);
}

void FoldEmptyDetachments() {
    // The emptiness test below reads the plane tallies, so they are counted afresh first.
    TallyGroupPlanes(-1);
    for (int32_t d = kFirstDetachmentGroup; d < kGroupSlots; ++d) {
        Group& det = gGroup[d];
        if (det.kind != UNIT_DETACHMENT) continue;
        // One ready or fuelling plane keeps the detachment alive; planes in other states do not.
        if (Tally(det, PLANE_READY) + Tally(det, PLANE_FUELLING) >= 1) continue;
        // A detachment without a parent has nowhere to fold into.
        const int32_t parent = det.parent;
        if (!IsGroupIndex(parent) || parent == d) continue;
        Group& p = gGroup[parent];
        p.kills = static_cast<int16_t>(p.kills + det.kills);
        det.planeType = 0;
        det.base = 0;
        if (gPlane != nullptr)
            for (uint32_t i = 0; i < gPlaneCount && i < static_cast<uint32_t>(kPlaneSlots); ++i) {
                Plane& plane = gPlane[i];
                if (plane.group != d) continue;
                plane.group = static_cast<int16_t>(parent);
                // The sum is capped because the timer has 16 bits: 60,000 + 10,080 would wrap to
                // 4,544 and shorten the wait instead of lengthening it.
                plane.timer = static_cast<uint16_t>(std::min<int32_t>(plane.timer + 10080, 0xFFFF));
                plane.status = PLANE_TRANSIT;
                // A pilot sitting in a moved plane goes to the parent as well, is unavailable for
                // 7 and gives up the seat. Both links are cut so that neither record names the
                // other.
                if (IsLinkedPilot(plane.pilot) && gPilot != nullptr) {
                    Pilot& pilot = gPilot[plane.pilot];
                    pilot.group = static_cast<int16_t>(parent);
                    NotePilotGroup(plane.pilot);
                    pilot.unavailable = 7;
                    pilot.plane = -1;
                    plane.pilot = -1;
                }
            }
        // Picks up the detachment's pilots who had no plane. Those moved above no longer match,
        // and these stay as available as they were.
        if (gPilot != nullptr)
            for (int32_t i = 0; i < kPilotSlots; ++i)
                if (gPilot[i].group == d) {
                    gPilot[i].group = static_cast<int16_t>(parent);
                    NotePilotGroup(i);
                }
        TallyGroupPlanes(d);
    }
}

namespace {

// The pilot a unit would man a plane with: GetGroupPilot's choice, read from a
// ranking. Manning asks a unit again and again and the service looks through
// the unit's whole list each time; here each unit's free pilots are ranked
// once, best first and the smaller slot first among equals, as the service
// takes them. A pilot taken stays at the head until it is found taken, so one
// set free again comes first again; a unit that has one freed some other way
// is ranked afresh.
class ManningRanking {
  public:
    // Each unit's pilots now, in one list by unit.
    ManningRanking() : start_(kGroupSlots + 1, 0), units_(kGroupSlots) {
        const uint32_t n = Count();
        for (uint32_t i = 0; i < n; ++i)
            if (IsGroupIndex(gPilot[i].group)) ++start_[static_cast<size_t>(gPilot[i].group) + 1];
        // Running sums turn counts into first places: units with 2, 0 and 3 pilots give 0, 2, 2,
        // 5, so unit g owns the members from start_[g] up to start_[g + 1].
        for (size_t g = 0; g < static_cast<size_t>(kGroupSlots); ++g)
            start_[g + 1] += start_[g];
        members_.resize(start_[kGroupSlots]);
        // A moving write position for each unit; start_ itself must stay intact for Rank.
        std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
        for (uint32_t i = 0; i < n; ++i)
            if (IsGroupIndex(gPilot[i].group))
                members_[fill[static_cast<size_t>(gPilot[i].group)]++] = static_cast<int32_t>(i);
    }

    // Returns a pilot made ready for the unit, or whatever the service answers when none is free.
    // The caller must seat him, for the next call offers him again while he still counts as free.
    int32_t Take(int32_t group) {
        Unit& u = units_[static_cast<size_t>(group)];
        for (;;) {
            if (!u.ranked) Rank(group, u);
            while (u.head < u.end && !Free(group, pool_[u.head].pilot))
                ++u.head;
            if (u.head == u.end) break;
            const Entry& e = pool_[u.head];
            // A score that changed since the ranking makes the order stale, so the unit is ranked
            // again. The fresh entry then matches, which ends the loop.
            if (Score(gPilot[e.pilot]) == e.score) return TakeRanked(group, e.pilot);
            u.ranked = false;
        }
        // None free: the service builds one, or finds there is none to be had.
        // One built is the unit's only free pilot, the whole of its ranking.
        const int32_t p = GetGroupPilot(group);
        if (IsPilotIndex(p) && gPilot[p].group == group) {
            // The member lists are fixed at construction, so a pilot built later must be
            // remembered here for Rank to find him.
            u.added.push_back(p);
            if (Free(group, p)) {
                // A unit's entries must lie side by side. If another unit has been ranked since,
                // appending would land outside this range, so an empty range is opened at the end
                // of the pool first.
                if (u.end != pool_.size()) u.begin = u.head = u.end = static_cast<uint32_t>(pool_.size());
                pool_.push_back({Score(gPilot[p]), p});
                ++u.end;
            }
        }
        return p;
    }

    void Forget(int32_t group) {
        // The head only moves forward, so a pilot freed behind it would be passed over without a
        // new ranking.
        if (IsGroupIndex(group)) units_[static_cast<size_t>(group)].ranked = false;
    }

  private:
    struct Entry {
        int32_t score;
        int32_t pilot;
    };
    // The unit's ranking is pool_[begin, end), taken up to head.
    struct Unit {
        uint32_t begin = 0, head = 0, end = 0;
        bool ranked = false;
        std::vector<int32_t> added; // built since the lists were made
    };

    static uint32_t Count() {
        return gPilotCount <= static_cast<uint32_t>(kPilotSlots) ? gPilotCount : kPilotSlots;
    }
    static int32_t Score(const Pilot& p) { return PilotManningScore(p); }
    static bool Free(int32_t group, int32_t i) {
        const Pilot& p = gPilot[i];
        // A score of zero or less rules a pilot out even when he is otherwise free.
        return static_cast<uint32_t>(i) < Count() && PilotFreeToMan(p, group) && Score(p) > 0;
    }
    void Rank(int32_t group, Unit& u) {
        // A new ranking goes at the end of the pool and the old entries are simply left behind.
        // Units hold indexes, not pointers, so their ranges survive when the pool grows.
        u.begin = u.head = static_cast<uint32_t>(pool_.size());
        u.ranked = true;
        const size_t g = static_cast<size_t>(group);
        for (size_t k = start_[g]; k < start_[g + 1]; ++k)
            if (Free(group, members_[k])) pool_.push_back({Score(gPilot[members_[k]]), members_[k]});
        for (const int32_t i : u.added)
            if (Free(group, i)) pool_.push_back({Score(gPilot[i]), i});
        // Equal scores are ordered by slot, which also puts the two entries of a pilot listed
        // twice next to each other, as the removal of duplicates needs.
        const auto first = pool_.begin() + u.begin;
        std::sort(first, pool_.end(), [](const Entry& a, const Entry& b) {
            return a.score != b.score ? a.score > b.score : a.pilot < b.pilot;
        });
        // A slot built again over a listed one is listed twice.
        pool_.erase(std::unique(first, pool_.end(),
                                [](const Entry& a, const Entry& b) { return a.pilot == b.pilot; }),
                    pool_.end());
        u.end = static_cast<uint32_t>(pool_.size());
    }
    // What the service does to the pilot it finds.
    static int32_t TakeRanked(int32_t group, int32_t pilot) {
        SettleGroupNationality(group);
        ReadyPilotForGroup(group, pilot);
        return pilot;
    }

    std::vector<uint32_t> start_;  // each unit's first place in members_
    std::vector<int32_t> members_; // the pilots of each unit, in slot order
    std::vector<Entry> pool_;      // every unit's ranking
    std::vector<Unit> units_;
};

} // namespace

void AssignPilotsToPlanes() {
    RecountPilots();
    RecountPlanes();
    TallyGroupPlanes(-1);
    if (gPlane == nullptr || gPilot == nullptr) return;
    // Clears every seat from the pilot's side. A plane naming a pilot who did not name it in
    // return keeps its link here and is dealt with in the plane loop.
    for (uint32_t i = 0; i < gPilotCount; ++i) {
        Pilot& p = gPilot[i];
        if (p.plane > 0) {
            if (IsPlaneIndex(p.plane)) gPlane[p.plane].pilot = -1;
            p.plane = -1;
        }
    }
    if (gPlaneCount < 2) return;
    const ScopedPilotGroupIndex pilotsByGroup;
    ManningRanking ranking;
    for (uint32_t i = 1; i < gPlaneCount; ++i) {
        Plane& plane = gPlane[i];
        const int32_t gi = plane.group;
        if (!IsGroupIndex(gi) || gGroup[gi].kind > UNIT_DETACHMENT) continue;
        Group& g = gGroup[gi];
        const int32_t target = ReadyPlaneTarget(gi, true);
        if (plane.timer > 14400) plane.timer = 14400;

        bool handled = false;
        if (plane.pilot < 0 && gi >= 1) {
            bool man = false;
            if (plane.status == PLANE_RESERVE) {
                handled = true;
                // The ready tally rises with each plane manned, so with a target of 16 and 14
                // ready, two reserve planes get pilots and the next stays in reserve.
                man = Tally(g, PLANE_READY) < target;
            } else if (plane.status >= PLANE_FUELLING && plane.status <= PLANE_LANDING) {
                handled = true;
                // Only a surplus sends an unmanned plane to the reserve; at exactly the target it
                // still gets a pilot.
                if (Tally(g, PLANE_READY) > target) {
                    plane.status = PLANE_RESERVE;
                    Bump(PlanesByStatusRef(g, PLANE_READY), -1);
                    Bump(PlanesByStatusRef(g, PLANE_RESERVE), 1);
                } else {
                    man = true;
                }
            }
            if (man) {
                const int32_t p = ranking.Take(gi);
                if (IsLinkedPilot(p)) {
                    plane.pilot = p;
                    gPilot[p].plane = static_cast<int32_t>(i);
                    gPilot[p].planeType = plane.planeType;
                    if (plane.status == PLANE_RESERVE) {
                        // From day 1 on, side 1 has the landing service decide the plane's state;
                        // otherwise the plane is ready at once.
                        if (gDay < 1 || g.side != 1) {
                            plane.status = PLANE_READY;
                        } else {
                            ServiceLandedPlane(static_cast<int32_t>(i));
                            // The service may have taken the pilot off this plane again. He could
                            // then be free behind the head of the ranking, so the unit is ranked
                            // afresh.
                            if (gPilot[p].plane != static_cast<int32_t>(i)) ranking.Forget(gi);
                        }
                        Bump(PlanesByStatusRef(g, PLANE_READY), 1);
                        Bump(PlanesByStatusRef(g, PLANE_RESERVE), -1);
                    }
                } else {
                    // Without a pilot a plane cannot stay in service, so one that was fuelling or
                    // further along drops to the reserve.
                    plane.pilot = -1;
                    if (plane.status >= PLANE_FUELLING) {
                        plane.status = PLANE_RESERVE;
                        Bump(PlanesByStatusRef(g, PLANE_RESERVE), 1);
                    }
                }
            }
        }
        // Catches a plane whose pilot does not name it back. The pilot loses his seat and his own
        // unit, which need not be this one, is ranked again.
        if (!handled && IsLinkedPilot(plane.pilot) && gi >= 1 &&
            gPilot[plane.pilot].plane != static_cast<int32_t>(i)) {
            gPilot[plane.pilot].plane = -1;
            ranking.Forget(gPilot[plane.pilot].group);
            plane.pilot = -1;
            if (plane.status >= PLANE_FUELLING) plane.status = PLANE_RESERVE;
        }
    }
    // The tallies were only adjusted step by step above; a full count replaces them.
    TallyGroupPlanes(-1);
}

namespace {

struct MoraleRun {
    uint8_t showMessages;
    int32_t messages = 0;

    bool Speaks(const Group& g) const {
        return gDay >= 1 && g.side == static_cast<uint16_t>(gCurrentSide) && showMessages != 0;
    }
    void Counted() {
        // The tenth counted message turns off all further ones in this run. Only promotions to
        // leader are counted.
        if (++messages >= 10) showMessages = 0;
    }
};

// Gives a leader two chances to grow, with one gain at most. Low inspiration opens the first and
// high leadership helps to win it, raising inspiration; the second swaps the two traits. Winning
// the first ends the call even when inspiration already stands at 255.
void GrowLeader(Pilot& l) {
    const int32_t a = Random(l.inspiration + 1u);
    const int32_t b = Random(10);
    if (a < b) {
        const int32_t c = Random(l.leadership + 1u);
        const int32_t d = Random(1000);
        if (c > d) {
            if (l.inspiration < 255) ++l.inspiration;
            return;
        }
    }
    const int32_t e = Random(l.leadership + 1u);
    const int32_t f = Random(10);
    if (e < f) {
        const int32_t g = Random(l.inspiration + 1u);
        const int32_t h = Random(1000);
        if (g > h && l.leadership < 255) ++l.leadership;
    }
}

// What a pass over a unit finds: best is the candidate for leader, by rank and then skill, and
// winner has the highest score of kills and sorties.
struct PassResult {
    int32_t best = -1;
    int32_t bestRank = 0;
    int32_t winner = -1;
};

// One pilot of the pass for group gi.
void MoralePilot(int32_t gi, int32_t pi, PassResult& r, int32_t& bestWin) {
    Group& g = gGroup[gi];
    Pilot& p = gPilot[pi];
    // Stands before the group test so that an inactive leader loses the post even when he belongs
    // to another unit.
    if (pi >= 1 && static_cast<uint32_t>(pi) == g.leader && p.status != PILOT_ACTIVE) {
        g.leader = kNoLeader;
        ValidatePilot(pi);
    }
    if (p.group != gi) return;
    if (p.status == PILOT_WOUNDED) {
        ValidatePilot(pi);
        // With woundDays at 2, two passes count down to 0 and the third returns the pilot to duty.
        // He learns nothing in that pass.
        if (p.woundDays == 0) {
            p.status = PILOT_ACTIVE;
            p.fateDay = p.fateMonth = p.fateYear = p.fateTurn = 0;
        } else {
            --p.woundDays;
        }
        return;
    }
    if (p.unavailable > 0) {
        ValidatePilot(pi);
        return;
    }
    if (p.status != PILOT_ACTIVE) return;
    ValidatePilot(pi);
    const int32_t sorties = GetPilotSorties(pi);
    const int32_t kills = GetPilotKills(pi);
    // The ceiling for learning from others: 4 kills and 20 sorties give 12 + 50 + 20 = 82, and
    // from that skill on neither the unit nor the leader teaches him more.
    const int32_t m = 3 * kills + 50 + sorties;
    if (p.skill < g.experience && p.skill < m) AddPilotExperience(pi, g.experience / 10);
    const int32_t leader = LeaderOf(g);
    // Reads the skill after the gain above, so the first lesson can rule out the second.
    if (leader >= 0 && p.skill < gPilot[leader].leadership && p.skill < m)
        AddPilotExperience(pi, gPilot[leader].leadership / 10);
    // bestRank starts at the nationality's first rank, so a pilot still at that rank cannot become
    // best. The check on best keeps the skill comparison from reading slot -1.
    if (p.rank > r.bestRank || (r.best >= 0 && p.rank == r.bestRank && p.skill > gPilot[r.best].skill)) {
        r.best = pi;
        r.bestRank = p.rank;
    }
    const int32_t win = 3 * kills + sorties;
    // Only a higher score replaces the winner, so the smaller slot wins a tie and a pilot without
    // kills or sorties never does.
    if (win > 0 && win > bestWin) {
        bestWin = win;
        r.winner = pi;
    }
}

} // namespace

void AdjustMorale(uint8_t showMessages) {
    RecountPilots();
    RecountPlanes();
    if (gPilot == nullptr) return;
    MoraleRun run{showMessages};

    // Pilots by group, in index order, so each group's pass visits only its own.
    std::vector<int32_t> start(kGroupSlots + 1, 0);
    std::vector<int32_t> byGroup;
    byGroup.reserve(gPilotCount);
    for (int32_t i = 0; i < kPilotSlots; ++i)
        if (gPilot[i].name[0] != 0 && IsGroupIndex(gPilot[i].group)) ++start[gPilot[i].group + 1];
    for (int32_t gi = 0; gi < kGroupSlots; ++gi)
        start[gi + 1] += start[gi];
    byGroup.resize(static_cast<size_t>(start[kGroupSlots]));
    {
        // The lists are filled once, before any unit is handled. A pilot who leaves his unit later
        // is still listed there, and the group test in MoralePilot turns him away.
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t i = 0; i < kPilotSlots; ++i)
            if (gPilot[i].name[0] != 0 && IsGroupIndex(gPilot[i].group))
                byGroup[static_cast<size_t>(fill[gPilot[i].group]++)] = i;
    }

    for (int32_t gi = 0; gi < kGroupSlots; ++gi) {
        Group& g = gGroup[gi];
        // Units without a usable plane type and those yet to arrive get no morale, learning or
        // promotion.
        if (g.planeType < 1 || g.planeType > 499 || g.arrivalDelay != 0) continue;
        const int32_t first = FirstRankOf(g.nationality);
        const int32_t target = ReadyPlaneTarget(gi, false);
        g.raidAltitude[0] = g.raidAltitude[1] = 0;

        int32_t leader = LeaderOf(g);
        // Read before the leader grows, so a gain in this run affects only the later draw against
        // his current inspiration.
        int32_t insp = leader >= 0 ? gPilot[leader].inspiration : 0;
        if (leader >= 0) GrowLeader(gPilot[leader]);

        const int32_t serviceDamage = IsLocationIndex(g.base) ? gLocation[g.base].serviceDamage : 0;
        int16_t loss =
            static_cast<int16_t>(static_cast<int16_t>(serviceDamage + GetListedGroupFatigue(gi)) / 4);
        // Damage 30 and fatigue 50 give a loss of 20. When the draw falls below an inspiration of
        // 40, the loss becomes 10 and the inspiration counts as 80, which makes the gain 4 instead
        // of 2.
        if (Random(100) < insp) {
            loss = static_cast<int16_t>(loss / 2);
            insp *= 2;
        }
        LowerGroupMorale(gi, loss);

        int32_t gain = insp / 20;
        if (leader >= 0) {
            const int32_t a = Random(gPilot[leader].inspiration + 1u);
            const int32_t b = Random(50);
            if (a > b) RaiseGroupMorale(gi, gain);
        }
        // From here the gain is at least 1, or 5 for a unit at its plane target. It goes to units
        // with morale under 50, and the second test reads the morale left by the first raise.
        gain = std::max(gain, 1);
        if (g.planeCount >= target) gain = std::max(gain, 5);
        if (g.morale < 50) RaiseGroupMorale(gi, gain);
        if (g.morale < 35) RaiseGroupMorale(gi, gain);

        PassResult r;
        r.bestRank = first;
        int32_t bestWin = 0;
        const int32_t lead = LeaderOf(g);
        // A leader from another unit is not in this unit's list and needs a visit of his own, so
        // that MoralePilot can remove him if he is inactive.
        bool leaderSeen = lead < 0 || gPilot[lead].name[0] == 0 || gPilot[lead].group == gi;
        for (int32_t k = start[gi]; k < start[gi + 1]; ++k) {
            const int32_t pi = byGroup[static_cast<size_t>(k)];
            // He is slipped in at his slot's place to keep the visits in ascending order, on which
            // ties depend.
            if (!leaderSeen && lead < pi) {
                MoralePilot(gi, lead, r, bestWin);
                leaderSeen = true;
            }
            MoralePilot(gi, pi, r, bestWin);
        }
        // Reached when his slot lies above all listed ones or the list is empty.
        if (!leaderSeen) MoralePilot(gi, lead, r, bestWin);

        // Taken after the pass so that it includes what the pilots have just learned.
        g.experience = static_cast<uint8_t>(GetListedGroupSkill(gi));
        if (static_cast<int32_t>(g.leader) < 0 && r.best >= 0) {
            BuildPilotLeader(r.best, gi);
            ValidatePilot(r.best);
            if (run.Speaks(g)) {
                const Pilot& b = gPilot[r.best];
                ShowMessage(1, "%.20s of %.20s ~ is promoted to %s !!!%130@", b.name, g.name,
                            PilotRankTitle(b.rank));
                run.Counted();
            }
        } else if (IsLinkedPilot(r.winner) && gi >= 1 && r.bestRank < first + 4) {
            // Applies when no new leader was made and nobody found stands four or more ranks above
            // the first. For Americans, whose first rank is 25, the winner can rise to 28 this way
            // but no further.
            Pilot& w = gPilot[r.winner];
            if (w.rank < first + 3 && w.group == gi && w.status == PILOT_ACTIVE) {
                ++w.rank;
                ValidatePilot(r.winner);
                if (run.Speaks(g)) {
                    ShowMessage(1, "%.20s of %.20s ~ is promoted to %.20s %132@", w.name, g.name,
                                PilotRankTitle(w.rank));
                }
            }
        }
    }
    // Covers every slot, including pilots of units skipped above: fatigue 200 falls to 50, and 3
    // falls to 0.
    for (int32_t i = 0; i < kPilotSlots; ++i) {
        gPilot[i].fatigue = static_cast<uint8_t>(gPilot[i].fatigue / 4);
        gPilot[i].fatiguePoints = 0;
    }
}
