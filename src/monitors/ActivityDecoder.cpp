/*
 * Turns a task's activity record into the brief, detail and event texts of a monitor. A
 * short-lived TDecoder logs a program change, tests the state bits in a fixed order of priority
 * until one matches, then updates the remembered activity by the chosen rule. TTaskMonitorFields
 * carries the program name, session start, last activity and waiting mark from one change to the
 * next. The event line is only returned; passing it to LogActivityEvent afterwards puts it below
 * the announcements already logged.
 */
#include "ActivityDecoder.h"

#include <array>
#include <cstdint>

#include "ActivityCodes.h"
#include "common/Text.h"

namespace {

// The row of the state table that decided a change; the Simple rule keys on it.
enum class TRow { External, Frozen, Session, Ring, Calling, Busy, Server, Waiting, Exit, Active };

// When several exit bits are set, the first match in table order wins, so a user break hides an
// error.
struct TExitReason {
    std::uint32_t Bit;
    const char* Event;
};
// stExitOther comes last and takes its event from the record's text.
constexpr std::array<TExitReason, 4> ExitReasons = {{
    {stExitUserBreak, "Exit: User break"},
    {stExitReceivedMail, "Exit: Received mail"},
    {stExitInteractiveCaller, "Exit: Interactive caller"},
    {stExitError, "Exit: Error"},
}};

// Decodes a single change. State is read once at construction, so later edits of the record do not
// alter the decision; the monitor and the sink are held by reference and must outlive the decoder.
class TDecoder {
public:
    TDecoder(TTaskMonitorFields& monitor, TMessageSink& sink)
        : M(monitor), Sink(sink), State(monitor.Record().State())
    {
    }

    [[nodiscard]] ActivityTexts Run(TLastActivityRule rule);

private:
    // One matching bit is enough; a test that needs two bits together takes two calls.
    [[nodiscard]] bool Has(std::uint32_t bits) const { return (State & bits) != 0; }
    [[nodiscard]] std::string Text() const { return OemToAnsiText(M.Record().ActivityText()); }
    void Log(const std::string& text) { LogMessage(M, Sink, text); }
    void Show(std::string brief, std::string detail, std::string event);

    void AnnounceProgram(const std::string& shown);
    void ExternalProgram(const std::string& shown);
    [[nodiscard]] TRow DecideState();
    [[nodiscard]] TRow DecideWork();
    [[nodiscard]] TRow DecideIdle();
    void Session();
    void Ring();
    void Calling();
    void ProcessingMail();
    void UserInteraction();
    void Exit();
    void ExitOther();
    void KeepStandard(TRow row);
    void KeepSimple(TRow row);

    TTaskMonitorFields& M;
    TMessageSink& Sink;
    const std::uint32_t State;
    ActivityTexts T;
    // Set by Session and read by KeepSimple, which then forgets the previous session's last line.
    bool NewSession = false;
};

ActivityTexts TDecoder::Run(TLastActivityRule rule)
{
    // The name is converted before it is compared, because TaskText holds the converted form.
    const std::string shown = OemToAnsiText(ProgramNameText(M.Record()));
    TRow row = TRow::External;
    // An external program bypasses the state table, so not even the frozen bit is looked at here.
    if (Has(stExternalProgram | stExternalText)) {
        ExternalProgram(shown);
    } else {
        AnnounceProgram(shown);
        row = DecideState();
    }
    // The memory is updated last, since both rules work on the finished event text.
    if (rule == TLastActivityRule::Standard)
        KeepStandard(row);
    else
        KeepSimple(row);
    return T;
}

void TDecoder::Show(std::string brief, std::string detail, std::string event)
{
    T.BriefText = std::move(brief);
    T.DetailText = std::move(detail);
    T.EventText = std::move(event);
}

void TDecoder::ExternalProgram(const std::string& shown)
{
    // Unlike AnnounceProgram, this takes over the new name without asking for stActive.
    if (shown != M.TaskText()) {
        if (!M.TaskText().empty())
            Log("<<< " + M.TaskText());
        M.TaskText() = shown;
        Log(">>> " + shown);
    }
    Show(shown, shown, Has(stExternalText) ? Text() : "");
}

void TDecoder::AnnounceProgram(const std::string& shown)
{
    if (shown == M.TaskText())
        return;
    // The old program is closed before the new one opens: a change from A to B logs "<<< A", then
    // ">>> B".
    if (!M.TaskText().empty())
        Log("<<< " + M.TaskText());
    if (!Has(stActive)) {
        // With the name forgotten, the same program is announced again once it is active.
        M.TaskText().clear();
        Log("Inactive");
    } else {
        M.TaskText() = shown;
        Log(">>> " + shown);
    }
}

TRow TDecoder::DecideState()
{
    // The order of these tests is the priority: a frozen task with an open session shows as
    // frozen, and a session hides ringing and calling.
    if (Has(stFrozen)) {
        Show("Frozen", "", "Frozen");
        return TRow::Frozen;
    }
    if (Has(stSession)) {
        Session();
        return TRow::Session;
    }
    if (Has(stRing | stAnswering)) {
        Ring();
        return TRow::Ring;
    }
    if (Has(stCalling)) {
        Calling();
        return TRow::Calling;
    }
    return DecideWork();
}

TRow TDecoder::DecideWork()
{
    // Only when none of these work bits is set does the decision pass on to the idle states.
    if (Has(stProcessingMail))
        ProcessingMail();
    else if (Has(stProcessingHistory))
        Show("Processing mail history", Text(), "Processing mail history");
    else if (Has(stProcessingQueue))
        Show("Processing static queue (STQ)", Text(), "Processing static queue (STQ)");
    else if (Has(stUserInteraction))
        UserInteraction();
    else if (Has(stTerminal))
        Show("Terminal", Text(), "User interaction: Terminal");
    else
        return DecideIdle();
    return TRow::Busy;
}

TRow TDecoder::DecideIdle()
{
    // The server is tested before stActive, so it is not shown as inactive when that bit is clear.
    if (Has(stServer)) {
        Show("TBServer", Text(), "");
        return TRow::Server;
    }
    // The waiting bit counts only together with stActive; without it the task is treated as ended.
    if (Has(stActive) && Has(stWaiting)) {
        Show("Waiting", "", "Waiting for a call or event");
        T.IsWaiting = true;
        return TRow::Waiting;
    }
    if (!Has(stActive)) {
        Exit();
        return TRow::Exit;
    }
    Show("Active ", "", "");
    return TRow::Active;
}

void TDecoder::Session()
{
    // An outbound EMSI session reads "EMSI Session (Outbound)"; without a known handshake it is
    // "Session (Outbound)".
    const std::string handshake = HandshakeName(M.Record().SessionFlags());
    std::string brief = handshake.empty() ? "Session" : handshake + " Session";
    brief += (M.Record().SessionFlags() & sessOutbound) != 0 ? " (Outbound)" : " (Inbound)";

    const std::string remote = M.Record().RemoteSystem();
    std::string detail = remote.empty() ? "-unknown-" : "Remote: " + OemToAnsiText(remote);
    if (!M.Record().RemoteExtra().empty())
        detail += " (" + OemToAnsiText(M.Record().RemoteExtra()) + ")";

    // The start time tells sessions apart: both lines are logged once when it changes, and later
    // changes within the session yield only their event line.
    if (M.Record().SessionStart() != M.LastSessionStart) {
        M.LastSessionStart = M.Record().SessionStart();
        Log(brief);
        Log(detail);
        NewSession = true;
    }
    // An empty text still gets its parentheses.
    const std::string activity = SessionCodeText(M.Record().ActivityCode());
    Show(brief, detail, activity.empty() ? "" : activity + " (" + Text() + ")");
}

void TDecoder::Ring()
{
    // Both bits give "RING (Answering)", one alone gives "RING" or "Answering"; DecideState comes
    // here only with at least one set.
    std::string brief = Has(stRing) ? "RING" : "";
    if (Has(stAnswering))
        brief = brief.empty() ? "Answering" : brief + " (Answering)";
    Show(brief, "", brief);
}

void TDecoder::Calling()
{
    T.BriefText = "Calling";
    T.DetailText = Text();
    // Without a text there is nothing to name, so the change is marked as not to be shown and the
    // remembered line stays as it was.
    if (T.DetailText.empty()) {
        T.NoUpdate = true;
        return;
    }
    T.EventText = "Calling: " + T.DetailText;
    // The same call is not logged twice in a row.
    if (T.EventText == M.LastActivityText()) {
        // The empty event makes LogActivityEvent add nothing.
        T.EventText.clear();
        T.KeepDetail = true;
    } else {
        M.LastActivityText() = T.EventText;
    }
}

void TDecoder::ProcessingMail()
{
    const std::string text = Text();
    const std::string brief = "Processing mail";
    Show(brief, text, text.empty() ? brief : brief + " (" + text + ")");
}

void TDecoder::UserInteraction()
{
    // A code outside the table falls back to the record's own text.
    std::string function = UserInteractionCodeText(M.Record().ActivityCode());
    if (function.empty())
        function = Text();
    const std::string brief = "User interaction";
    Show(brief, function, brief + ": " + function);
}

void TDecoder::Exit()
{
    // These texts stand when no exit bit is set; a matching reason then fills in detail and event.
    Show("Inactive", "", "");
    for (const auto& reason : ExitReasons) {
        if (Has(reason.Bit)) {
            T.DetailText = Text();
            T.EventText = reason.Event;
            if (reason.Bit == stExitError)
                T.BriefText += " (!)";
            return;
        }
    }
    if (Has(stExitOther))
        ExitOther();
}

void TDecoder::ExitOther()
{
    // The mailer puts its exit code and a space before the reason; the record keeps the
    // reason alone.
    std::string text = M.Record().ActivityText();
    // "5 Done" becomes "Done"; a text whose second character is not a space is left whole.
    if (text.size() >= 2 && text[1] == ' ') {
        text.erase(0, 2);
        // This changes the monitor's record itself, so whoever reads it after decoding finds the
        // shortened text.
        M.Record().SetActivityText(text);
    }
    T.DetailText = OemToAnsiText(text);
    T.EventText = text.empty() ? "Exit: Other" : T.DetailText;
}

void TDecoder::KeepStandard(TRow row)
{
    // Calling has already stored its own line, which leaves only the external text to remember
    // here.
    if (row == TRow::External && Has(stExternalText))
        M.LastActivityText() = T.EventText;
}

void TDecoder::KeepSimple(TRow row)
{
    // External, Frozen and Calling leave the memory alone here; Calling has made its own
    // comparison by now.
    switch (row) {
    case TRow::External:
    case TRow::Frozen:
    case TRow::Calling:
        break;
    case TRow::Session:
        // Clearing comes before the comparison, so a new session's first line is logged even if it
        // equals the last one of the session before.
        if (NewSession)
            M.LastActivityText().clear();
        // An empty event keeps the memory, so the same line coming back after it still counts as a
        // repeat.
        if (T.EventText.empty())
            break;
        if (T.EventText == M.LastActivityText())
            T.EventText.clear();
        else
            M.LastActivityText() = T.EventText;
        break;
    case TRow::Server:
    case TRow::Active:
        // Neither state has an event line; forgetting the old one lets a calling line be logged
        // again afterwards.
        M.LastActivityText().clear();
        break;
    case TRow::Ring:
    case TRow::Busy:
    case TRow::Waiting:
    case TRow::Exit:
        // An exit without a reason stores an empty text, which clears the memory too.
        M.LastActivityText() = T.EventText;
        break;
    }
}

// Swallows the announcements that decoding sends at once, for DecodeActivityQuietly.
class TNoSink final : public TMessageSink {
public:
    void AddMessage(const std::string&) override {}
    void DropLastMessage() override {}
};

} // namespace

ActivityTexts DecodeActivityQuietly(const TActivityRecord& record)
{
    // Decoding writes to the monitor's fields and may shorten the record's text, so it runs on a
    // scratch copy.
    TTaskMonitorFields scratch;
    scratch.Record() = record;
    TNoSink sink;
    return TDecoder(scratch, sink).Run(TLastActivityRule::Standard);
}

ActivityTexts DecodeActivity(TTaskMonitorFields& monitor, TMessageSink& sink, TLastActivityRule rule)
{
    return TDecoder(monitor, sink).Run(rule);
}

void LogActivityEvent(TTaskMonitorFields& monitor, TMessageSink& sink, const ActivityTexts& texts)
{
    // Leaving before the mark is touched means that a change without an event does not end a run
    // of waiting lines.
    if (texts.EventText.empty())
        return;
    // The old waiting line must go before the new one is added, as the sink drops whatever is
    // last.
    if (texts.IsWaiting && monitor.LastWasWaiting)
        sink.DropLastMessage();
    sink.AddMessage(texts.EventText);
    monitor.LastWasWaiting = texts.IsWaiting;
}

void LogMessage(TTaskMonitorFields& monitor, TMessageSink& sink, const std::string& text)
{
    sink.AddMessage(text);
    monitor.LastWasWaiting = false;
}
