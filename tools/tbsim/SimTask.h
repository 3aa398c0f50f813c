#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "RemoteSystems.h"
#include "SimFolder.h"
#include "SimRandom.h"
#include "TaskView.h"
#include "history/HistoryRecord.h"

// The name a played task shows as the program that runs in it.
inline constexpr const char* SimProgramName = "TBSIM 1.0";

struct THistoryAppend {
    THistoryDirection Direction = THistoryDirection::Inbound;
    THistoryRecord Entry;
};

// One change of one task: what it shows now, and what it does to the history files.
struct TTaskStep {
    TTaskView View;
    // The session that just ended.
    std::optional<THistoryAppend> History;
    // The history file the task packs.
    std::optional<THistoryDirection> Pack;
};

// One mailer task as a little state machine. Between activities the task waits; each
// activity is a few planned steps: a call or a ring and the session that follows, mail,
// history and queue processing, user interaction, terminal, server, frozen, or an exit and
// a restart. Activities come from a shuffled deck, so every one of them is played within a
// few rounds.
class TSimTask {
public:
    explicit TSimTask(std::uint8_t number);

    [[nodiscard]] std::uint8_t Number() const { return FNumber; }
    [[nodiscard]] TTaskStep Advance(TSimRandom& random, std::uint32_t now);
    // Makes the task's first step the start of a session, so a monitor has something to
    // show from the first change on.
    void StartBusy(TSimRandom& random);

private:
    enum class TActivity { Call, Ring, Mail, History, Queue, User, Terminal, Server, Frozen, Exit };
    struct TExitReason {
        std::uint32_t Bit = 0;
        std::string Text;
    };
    struct TPeer;
    struct TTransfer;
    struct TStepContext {
        TSimRandom& Random;
        std::uint32_t Now = 0;
        TTaskStep& Step;
    };
    using TPlannedStep = std::function<void(TSimTask&, TStepContext&)>;

    void Then(TPlannedStep step) { Plan.push_back(std::move(step)); }
    void Show(std::uint32_t bits, std::string text = {}, std::uint16_t code = 0);

    void PlanNextActivity(TSimRandom& random);
    void PlanStart();
    void PlanWaiting();
    void PlanCall(TSimRandom& random);
    void PlanRing(TSimRandom& random);
    void PlanSession(TSimRandom& random, const TPeer& peer, bool outbound);
    void PlanMailTransfers(TSimRandom& random, bool outbound);
    void PlanFaxPages(TSimRandom& random, bool outbound);
    void PlanTransfer(const TTransfer& transfer);
    void PlanSessionEnd(const TPeer& peer, bool outbound);
    void PlanProcessing(TSimRandom& random, std::uint32_t bit, const std::vector<std::string>& texts);
    void PlanHistoryPack(TSimRandom& random);
    void PlanUserInteraction(TSimRandom& random);
    void PlanRepeated(TSimRandom& random, std::uint32_t bit, const std::vector<std::string>& texts);
    void PlanExit();

    [[nodiscard]] TPeer DrawPeer(TSimRandom& random);
    void EndSession(TStepContext& context, const TPeer& peer, bool outbound);
    [[nodiscard]] THistoryRecord SessionEntry(std::uint32_t now, const TPeer& peer, bool outbound) const;

    std::uint8_t FNumber;
    TTaskView View;
    // Mail waiting, fax waiting, undialable: they outlast the activity that raised them.
    std::uint32_t Indicators = 0;
    std::deque<TPlannedStep> Plan;
    TShuffledDeck<TActivity> Activities;
    // One handshake flag per session; sessFax makes it a fax session.
    TShuffledDeck<std::uint32_t> Handshakes;
    TShuffledDeck<std::uint16_t> UserFunctions;
    TShuffledDeck<TExitReason> ExitReasons;
};
