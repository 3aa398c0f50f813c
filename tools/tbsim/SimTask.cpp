/*
 * Plays one mailer task as a queue of planned steps. Each call of Advance runs the front step,
 * which changes the kept view, and returns a copy of that view together with what to append to or
 * pack in the history files. When the queue is empty, an activity is drawn from a deck and planned
 * as a whole, so most choices, such as the peer, the file sizes and the texts, are made while
 * planning and captured by the steps. What depends on the moment, such as the session start and
 * the byte totals, is taken when a step runs.
 */
#include "SimTask.h"

#include <algorithm>

#include "common/DateTime.h"
#include "common/Text.h"
#include "SessionEntry.h"
#include "common/DateTime.h"
#include "common/Text.h"

namespace {

// Part of the state of each planned step but the exit step.
constexpr std::uint32_t Busy = stActive;
constexpr std::uint16_t ReceivingFile = 1002;
constexpr std::uint16_t ReceivingFax = 1003;
constexpr std::uint16_t SendingFile = 1004;
constexpr std::uint16_t SendingFax = 1005;
constexpr std::uint16_t ProcessingRequests = 1006;
constexpr std::uint16_t FirstUserFunction = 3000;
constexpr std::uint16_t LastUserFunction = 3012;

// The list must not be empty, as Pick takes the remainder by its size.
template <typename T>
const T& PickFrom(TSimRandom& random, const std::vector<T>& items)
{
    return items[random.Pick(static_cast<std::uint32_t>(items.size()))];
}

// Both ends are included: 3000 to 3012 gives 13 codes.
std::vector<std::uint16_t> AllUserFunctions()
{
    std::vector<std::uint16_t> codes;
    for (std::uint16_t code = FirstUserFunction; code <= LastUserFunction; ++code)
        codes.push_back(code);
    return codes;
}

} // namespace

// The other side of a session: a mail system, or a fax machine (no node address).
struct TSimTask::TPeer {
    bool Fax = false;
    std::uint32_t Handshake = 0;
    std::string Name;
    // Stays empty for a fax, as the node numbers below stay 0.
    std::string Extra;
    std::string Address;
    std::string Location;
    std::uint16_t Zone = 0;
    std::uint16_t Net = 0;
    std::uint16_t Node = 0;
    std::uint16_t Point = 0;
};

// One file or fax page on its way, shown over a few steps as its bytes grow.
struct TSimTask::TTransfer {
    std::uint16_t Code = 0;
    std::string Name;
    std::int32_t Size = 0;
    // The number of planned steps that share the bytes; with 0 the transfer would not be shown at
    // all.
    std::int32_t Steps = 1;
    bool Incoming = false;
};

// Repeated items are weights. Of the 14 activities in a round three are calls and three are rings,
// and of five peers drawn in a round two use EMSI and one is a fax machine. The decks start
// undrawn and are shuffled at their first draw.
TSimTask::TSimTask(std::uint8_t number)
    : FNumber(number),
      Activities({TActivity::Call, TActivity::Call, TActivity::Call, TActivity::Ring, TActivity::Ring,
                  TActivity::Ring, TActivity::Mail, TActivity::History, TActivity::Queue, TActivity::User,
                  TActivity::Terminal, TActivity::Server, TActivity::Frozen, TActivity::Exit}),
      Handshakes({sessEMSI, sessEMSI, sessFTS1, sessFTS6, sessFax}),
      UserFunctions(AllUserFunctions()),
      ExitReasons({{stExitUserBreak, "Escape pressed at the console"},
                   {stExitReceivedMail, "Errorlevel 100"},
                   {stExitInteractiveCaller, "Errorlevel 10 for the caller's BBS"},
                   {stExitError, "Modem does not respond"},
                   // A leading digit and a blank: the mailer's code for the errorlevel it left with.
                   {stExitOther, "3 Nightly maintenance"},
                   {stExitOther, ""},
                   {0, ""}})
{
    PlanStart();
    PlanWaiting();
}

TTaskStep TSimTask::Advance(TSimRandom& random, std::uint32_t now)
{
    // A planned activity always ends with a waiting step, so the queue is not empty when its front
    // is taken below.
    if (Plan.empty())
        PlanNextActivity(random);
    TTaskStep step;
    TStepContext context{random, now, step};
    // Taken off the queue before it runs, so the running function does not depend on what happens
    // to the queue.
    const TPlannedStep next = std::move(Plan.front());
    Plan.pop_front();
    // The task is handed in, not captured, so planned steps hold no pointer to the object that
    // queued them.
    next(*this, context);
    step.View = View;
    // Added to the copy and not to View, so an indicator that is cleared later leaves no old bit
    // behind in the kept state.
    step.View.State |= Indicators;
    return step;
}

// Meant for use before the first Advance, since it throws away whatever is planned.
void TSimTask::StartBusy(TSimRandom& random)
{
    Plan.clear();
    // The start step that would have set the name has just been dropped from the plan.
    View.ProgramName = SimProgramName;
    const bool outbound = random.Chance(50);
    const TPeer peer = DrawPeer(random);
    PlanSession(random, peer, outbound);
    PlanWaiting();
}

// Replaces state, text and code together: an argument left out clears what the step before had
// shown. The session fields are not touched.
void TSimTask::Show(std::uint32_t bits, std::string text, std::uint16_t code)
{
    View.State = bits;
    View.ActivityText = std::move(text);
    View.ActivityCode = code;
}

void TSimTask::PlanNextActivity(TSimRandom& random)
{
    switch (Activities.Draw(random)) {
    case TActivity::Call: PlanCall(random); break;
    case TActivity::Ring: PlanRing(random); break;
    case TActivity::Mail:
        PlanProcessing(random, stProcessingMail, {"Tossing inbound packets", "Scanning echomail areas", ""});
        break;
    case TActivity::History: PlanHistoryPack(random); break;
    case TActivity::Queue:
        PlanProcessing(random, stProcessingQueue, {"Scanning the static queue", "Rerouting held mail"});
        break;
    case TActivity::User: PlanUserInteraction(random); break;
    case TActivity::Terminal:
        PlanRepeated(random, stTerminal, {"38400 bps, 8N1", "Connected to +1 503 555 0199"});
        break;
    case TActivity::Server: PlanRepeated(random, stServer, {"Serving 1 client", "Serving 2 clients"}); break;
    // One or two steps without a text.
    case TActivity::Frozen: PlanRepeated(random, stFrozen, {"", ""}); break;
    case TActivity::Exit: PlanExit(); break;
    }
    PlanWaiting();
    // In about three rounds of ten the task rests for a second step.
    if (random.Chance(30))
        PlanWaiting();
}

void TSimTask::PlanStart()
{
    Then([](TSimTask& task, TStepContext&) {
        task.View.ProgramName = SimProgramName;
        task.Show(Busy);
    });
}

void TSimTask::PlanWaiting()
{
    Then([](TSimTask& task, TStepContext&) { task.Show(Busy | stWaiting); });
}

// The peer is drawn before it is known whether the call gets through, so failed calls also use up
// a handshake from the deck.
void TSimTask::PlanCall(TSimRandom& random)
{
    const TPeer peer = DrawPeer(random);
    const std::string callText = peer.Address + " (" + (peer.Name.empty() ? "fax" : peer.Name) + ")";
    const int attempts = random.Chance(30) ? 2 : 1;
    for (int i = 0; i < attempts; ++i)
        Then([callText](TSimTask& task, TStepContext&) { task.Show(Busy | stCalling, callText); });
    if (random.Chance(75)) {
        PlanSession(random, peer, true);
        return;
    }
    // A quarter of the calls fail and half of those raise the indicator, so about one call in
    // eight does. It then stays until an outbound session ends.
    const bool giveUp = random.Chance(50);
    Then([giveUp](TSimTask& task, TStepContext&) {
        if (giveUp)
            task.Indicators |= stUndialable;
        task.Show(Busy | stWaiting);
    });
}

void TSimTask::PlanRing(TSimRandom& random)
{
    Then([](TSimTask& task, TStepContext&) { task.Show(Busy | stRing); });
    const std::uint32_t answering = random.Chance(50) ? stRing | stAnswering : stAnswering;
    Then([answering](TSimTask& task, TStepContext&) { task.Show(Busy | answering); });
    // In 15 of 100 rings no session follows, and the waiting step planned by PlanNextActivity
    // comes next.
    if (random.Chance(85))
        PlanSession(random, DrawPeer(random), false);
}

TSimTask::TPeer TSimTask::DrawPeer(TSimRandom& random)
{
    TPeer peer;
    peer.Handshake = Handshakes.Draw(random);
    peer.Fax = peer.Handshake == sessFax;
    if (peer.Fax) {
        const TFaxStation& station = PickFrom(random, FaxStations());
        peer.Name = station.Station;
        peer.Address = station.Number;
        // A fax station has no place name here, so its number also serves as the location in the
        // history entry.
        peer.Location = station.Number;
        return peer;
    }
    const TMailSystem& system = PickFrom(random, MailSystems());
    peer.Name = system.Name;
    peer.Extra = system.Sysop;
    peer.Address = FormatNodeAddress(system.Zone, system.Net, system.Node, system.Point);
    peer.Location = system.Location;
    peer.Zone = system.Zone;
    peer.Net = system.Net;
    peer.Node = system.Node;
    peer.Point = system.Point;
    return peer;
}

void TSimTask::PlanSession(TSimRandom& random, const TPeer& peer, bool outbound)
{
    // Peer is captured by value, because the caller's variable is gone by the time the step runs.
    Then([peer, outbound](TSimTask& task, TStepContext& context) {
        TTaskView& view = task.View;
        view.SessionFlags = peer.Handshake | (outbound ? sessOutbound : 0);
        // The time of the step and not of the planning; SessionEntry reads it when the session
        // ends.
        view.SessionStart = context.Now;
        // View still holds the totals of the last session, and the transfer steps only add to
        // them.
        view.FilesSent = view.BytesSent = view.FilesReceived = view.BytesReceived = 0;
        view.RemoteSystem = peer.Name;
        view.RemoteExtra = peer.Extra;
        view.RemoteAddress = peer.Address;
        task.Show(Busy | stSession);
    });
    if (peer.Fax)
        PlanFaxPages(random, outbound);
    else
        PlanMailTransfers(random, outbound);
    PlanSessionEnd(peer, outbound);
}

// The calling side sends first: an outbound session sends one to three files and then receives up
// to two, an inbound one receives first and then sends.
void TSimTask::PlanMailTransfers(TSimRandom& random, bool outbound)
{
    auto files = [&random](int count, std::uint16_t code, const std::vector<std::string>& names, bool incoming) {
        std::vector<TTransfer> transfers;
        // The braces are evaluated from left to right, so name, size and step count are drawn in
        // the same order everywhere. As plain function arguments their order would be open, and
        // one seed could give different runs.
        for (int i = 0; i < count; ++i)
            transfers.push_back(
                {code, PickFrom(random, names), random.Between(1024, 600000), random.Between(1, 3), incoming});
        return transfers;
    };
    std::vector<TTransfer> first = files(random.Between(1, 3), outbound ? SendingFile : ReceivingFile,
                                         outbound ? OutboundFileNames() : InboundFileNames(), !outbound);
    const std::vector<TTransfer> second = files(random.Between(0, 2), outbound ? ReceivingFile : SendingFile,
                                                outbound ? InboundFileNames() : OutboundFileNames(), outbound);
    first.insert(first.end(), second.begin(), second.end());
    for (const TTransfer& transfer : first)
        PlanTransfer(transfer);
    if (!random.Chance(30))
        return;
    const std::string request = PickFrom(random, FileRequests());
    Then([request](TSimTask& task, TStepContext&) { task.Show(Busy | stSession, request, ProcessingRequests); });
    // The requested file goes out whatever the direction of the session, so it counts as sent. The
    // request FILES is answered with FILES.LZH, any other with the file of its own name.
    PlanTransfer({SendingFile, request == "FILES" ? "FILES.LZH" : request, random.Between(20000, 300000),
                          random.Between(1, 3), false});
}

// Each page counts as one file in the totals of the session.
void TSimTask::PlanFaxPages(TSimRandom& random, bool outbound)
{
    const int pages = random.Between(1, 4);
    for (int page = 1; page <= pages; ++page)
        PlanTransfer({outbound ? SendingFax : ReceivingFax, "Page " + std::to_string(page),
                              random.Between(20000, 70000), random.Between(1, 2), !outbound});
}

void TSimTask::PlanTransfer(const TTransfer& transfer)
{
    for (std::int32_t part = 1; part <= transfer.Steps; ++part)
        Then([transfer, part](TSimTask& task, TStepContext&) {
            // Widened so that size times part cannot overflow 32 bits.
            const std::int64_t size = transfer.Size;
            // The difference of two rounded-down running totals, so the parts add up to the exact
            // size. 1000 bytes in three steps grow by 333, 333 and 334; adding a third each time
            // would lose one byte.
            const auto grown =
                static_cast<std::int32_t>(size * part / transfer.Steps - size * (part - 1) / transfer.Steps);
            TTaskView& view = task.View;
            (transfer.Incoming ? view.BytesReceived : view.BytesSent) += grown;
            // The bytes grow with each part, but the file counts when its last part is through.
            if (part == transfer.Steps)
                ++(transfer.Incoming ? view.FilesReceived : view.FilesSent);
            task.Show(Busy | stSession, transfer.Name, transfer.Code);
        });
}

void TSimTask::PlanSessionEnd(const TPeer& peer, bool outbound)
{
    Then([peer, outbound](TSimTask& task, TStepContext& context) { task.EndSession(context, peer, outbound); });
}

// The step that leaves the session: the history entry is written, and inbound mail is
// processed straight away.
void TSimTask::EndSession(TStepContext& context, const TPeer& peer, bool outbound)
{
    context.Step.History = THistoryAppend{outbound ? THistoryDirection::Outbound : THistoryDirection::Inbound,
                                          SessionEntry(context.Now, peer, outbound)};
    // A call got through, so the mark left by a failed one no longer holds.
    if (outbound)
        Indicators &= ~stUndialable;
    const bool received = View.FilesReceived > 0;
    if (received)
        Indicators |= peer.Fax ? stFaxWaiting : stMailWaiting;
    // Files received in an outbound session raise the mail indicator too, but the task goes
    // straight to waiting; so it does after a fax.
    if (received && !peer.Fax && !outbound)
        Show(Busy | stProcessingMail, "Unpacking " + std::to_string(View.FilesReceived) + " file(s)");
    else
        Show(Busy | stWaiting);
}

THistoryRecord TSimTask::SessionEntry(std::uint32_t now, const TPeer& peer, bool outbound) const
{
    // The leading colons reach the free function; the bare name would find this member instead.
    return ::SessionEntry({View.SessionStart, now, outbound, FNumber, peer.Name, peer.Location, peer.Zone, peer.Net,
                           peer.Node, peer.Point, View.BytesSent, View.BytesReceived});
}

void TSimTask::PlanProcessing(TSimRandom& random, std::uint32_t bit, const std::vector<std::string>& texts)
{
    const int steps = random.Between(1, 2);
    // A text is drawn for each step, so two steps may show the same one.
    for (int i = 0; i < steps; ++i)
        Then([bit, text = PickFrom(random, texts)](TSimTask& task, TStepContext&) { task.Show(Busy | bit, text); });
}

void TSimTask::PlanHistoryPack(TSimRandom& random)
{
    const auto direction = random.Chance(50) ? THistoryDirection::Inbound : THistoryDirection::Outbound;
    Then([direction](TSimTask& task, TStepContext& context) {
        // Names the file to pack and touches no file itself; that is left to whoever called
        // Advance.
        context.Step.Pack = direction;
        task.Show(Busy | stProcessingHistory,
                  std::string("Packing ") + HistoryFileName(direction));
    });
}

// The user looks at what waited for him, so the mail and fax indicators go.
void TSimTask::PlanUserInteraction(TSimRandom& random)
{
    const int steps = random.Between(2, 4);
    for (int i = 1; i <= steps; ++i)
        Then([code = UserFunctions.Draw(random), last = i == steps](TSimTask& task, TStepContext&) {
            // Advance adds the indicators after the step has run, so the last step already shows
            // without them.
            if (last)
                task.Indicators &= ~(stMailWaiting | stFaxWaiting);
            task.Show(Busy | stUserInteraction, {}, code);
        });
}

void TSimTask::PlanRepeated(TSimRandom& random, std::uint32_t bit, const std::vector<std::string>& texts)
{
    // Shows either the whole list in order or its first text alone, so the list must not be empty.
    const std::size_t steps = random.Chance(50) ? texts.size() : 1;
    for (std::size_t i = 0; i < steps; ++i)
        Then([bit, text = texts[i]](TSimTask& task, TStepContext&) { task.Show(Busy | bit, text); });
}

// The exit step drops the program name, so a monitor sees the program go; the restart
// brings it back.
void TSimTask::PlanExit()
{
    Then([](TSimTask& task, TStepContext& context) {
        // Drawn when the step runs, unlike the choices made while planning.
        const TExitReason reason = task.ExitReasons.Draw(context.Random);
        task.View.ProgramName.clear();
        // Shown without Busy, so the active bit goes off until the start step planned below sets
        // it again.
        task.Show(reason.Bit, reason.Text);
    });
    PlanStart();
}
