/*
 * Drives the decoder that turns a task's activity record into display texts and log lines.
 * MakeRecord and MakeSession build records, Decode stores one in the monitor and decodes it, and
 * Step also logs the event, as a poll would. The monitor carries memory from one step to the next:
 * the program name, the start of the last session, the last activity and whether the last line was
 * a waiting line. The result therefore depends on the order of the steps, and most checks compare
 * the lines gathered in the sink after a sequence of them.
 */
#include "monitors/ActivityDecoder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "monitors/LineListSink.h"

namespace {

using Lines = std::vector<std::string>;

// The default program name equals the one the fixture gives the monitor, so a test that doesn't
// name a program gets no program start or stop lines among its results.
TActivityRecord MakeRecord(std::uint32_t state, const std::string& text = "", std::uint16_t code = 0,
                           const std::string& program = "Mailer 2.1")
{
    TActivityRecord record;
    record.SetFingerprint(ActivityFingerprint);
    record.SetState(state);
    record.SetActivityCode(code);
    record.SetActivityText(text);
    record.SetProgramName(program);
    return record;
}

// The start value tells sessions apart: a record with the start the monitor remembers continues
// the session, a different one opens a new session and is announced.
TActivityRecord MakeSession(std::uint32_t flags, std::uint32_t start, std::uint16_t code = 0, const std::string& text = "")
{
    TActivityRecord record = MakeRecord(stActive | stSession, text, code);
    record.SetSessionFlags(flags);
    record.SetSessionStart(start);
    record.SetRemoteSystem("Far Point");
    return record;
}

// GoogleTest builds a new fixture for each test, so monitor memory and sink lines don't leak
// between tests. Loops inside one test have to reset them where it matters.
class ActivityDecoder : public ::testing::Test {
protected:
    ActivityDecoder() { Monitor.TaskText() = "Mailer 2.1"; }

    ActivityTexts Decode(const TActivityRecord& record, TLastActivityRule rule = TLastActivityRule::Standard)
    {
        // The monitor gets its own record to work on, and decoding may change it: the text of an
        // exit for another reason is shortened there.
        Monitor.Record() = record;
        return DecodeActivity(Monitor, Sink, rule);
    }

    // What a monitor's poll does with a changed record.
    ActivityTexts Step(const TActivityRecord& record, TLastActivityRule rule = TLastActivityRule::Standard)
    {
        const ActivityTexts texts = Decode(record, rule);
        // NoUpdate means the record is to be passed over, so neither the log nor the memory of the
        // last activity may change.
        if (!texts.NoUpdate)
            LogActivityEvent(Monitor, Sink, texts);
        return texts;
    }

    TTaskMonitorFields Monitor;
    TLineListSink Sink;
};

// State, Code and Text go into the record; Brief, Detail and Event are the texts expected back.
// Name only labels a failure.
struct TStateCase {
    const char* Name;
    std::uint32_t State;
    std::uint16_t Code;
    const char* Text;
    const char* Brief;
    const char* Detail;
    const char* Event;
};

// Many rows set several state bits at once to pin down which one wins, for example mail over
// history, history over queue, and terminal over server. User codes 3000 to 3012 have names of
// their own; 2999 and 3013 fall back to the text of the record. Without stActive the state is
// inactive even if stWaiting is set, and the exit bits then choose the event, with user break
// ahead of error and error ahead of other.
const TStateCase StateCases[] = {
    {"frozen before all", stActive | stFrozen | stSession | stCalling, 0, "x", "Frozen", "", "Frozen"},
    {"ring", stActive | stRing, 0, "x", "RING", "", "RING"},
    {"answering", stActive | stAnswering, 0, "", "Answering", "", "Answering"},
    {"ring and answering before calling", stActive | stRing | stAnswering | stCalling, 0, "x", "RING (Answering)", "",
     "RING (Answering)"},
    {"calling", stActive | stCalling, 0, "2:280/1 Far Point", "Calling", "2:280/1 Far Point",
     "Calling: 2:280/1 Far Point"},
    {"mail with text", stActive | stProcessingMail | stProcessingHistory, 0, "M\x81nchen.pkt", "Processing mail",
     "M\u00FCnchen.pkt", "Processing mail (M\u00FCnchen.pkt)"},
    {"mail without text", stActive | stProcessingMail, 0, "", "Processing mail", "", "Processing mail"},
    {"history", stActive | stProcessingHistory | stProcessingQueue, 0, "packing", "Processing mail history", "packing",
     "Processing mail history"},
    {"queue", stActive | stProcessingQueue, 0, "", "Processing static queue (STQ)", "", "Processing static queue (STQ)"},
    {"user function 3000", stActive | stUserInteraction | stTerminal, 3000, "x", "User interaction", "Console services",
     "User interaction: Console services"},
    {"user function 3012", stActive | stUserInteraction, 3012, "", "User interaction", "Nodelist maintenance",
     "User interaction: Nodelist maintenance"},
    {"user code below range", stActive | stUserInteraction, 2999, "Own tool", "User interaction", "Own tool",
     "User interaction: Own tool"},
    {"user code above range", stActive | stUserInteraction, 3013, "", "User interaction", "", "User interaction: "},
    {"session code outside a session", stActive | stUserInteraction, 1004, "Own tool", "User interaction", "Own tool",
     "User interaction: Own tool"},
    {"terminal", stActive | stTerminal | stServer, 0, "19200", "Terminal", "19200", "User interaction: Terminal"},
    {"server", stActive | stServer | stWaiting, 0, "3 users", "TBServer", "3 users", ""},
    {"waiting", stActive | stWaiting, 0, "x", "Waiting", "", "Waiting for a call or event"},
    {"active", stActive, 0, "x", "Active ", "", ""},
    {"inactive", 0, 0, "x", "Inactive", "", ""},
    {"inactive while waiting", stWaiting, 0, "x", "Inactive", "", ""},
    {"user break before error", stExitUserBreak | stExitError, 0, "key", "Inactive", "key", "Exit: User break"},
    {"received mail", stExitReceivedMail | stExitInteractiveCaller, 0, "", "Inactive", "", "Exit: Received mail"},
    {"interactive caller", stExitInteractiveCaller | stExitOther, 0, "1 x", "Inactive", "1 x", "Exit: Interactive caller"},
    {"error", stExitError | stExitOther, 0, "Disk full", "Inactive (!)", "Disk full", "Exit: Error"},
    {"other", stExitOther, 0, "Nodelist compiled", "Inactive", "Nodelist compiled", "Nodelist compiled"},
    {"other without text", stExitOther, 0, "", "Inactive", "", "Exit: Other"},
};

} // namespace

TEST_F(ActivityDecoder, StateTableFirstMatchingRowDecides)
{
    for (const auto& c : StateCases) {
        SCOPED_TRACE(c.Name);
        // Each row starts from a monitor without memory, so that the outcome depends on the row
        // alone. The program name is set again because a change of program would write lines to
        // the sink.
        TTaskMonitorFields fresh;
        fresh.TaskText() = "Mailer 2.1";
        Monitor = std::move(fresh);
        Sink.Lines.clear();

        const ActivityTexts texts = Decode(MakeRecord(c.State, c.Text, c.Code));
        EXPECT_EQ(texts.BriefText, c.Brief);
        EXPECT_EQ(texts.DetailText, c.Detail);
        EXPECT_EQ(texts.EventText, c.Event);
        // The flag is for the waiting state itself. The server row and the inactive row also carry
        // stWaiting, yet must not count as waiting.
        EXPECT_EQ(texts.IsWaiting, c.State == (stActive | stWaiting));
        EXPECT_FALSE(texts.NoUpdate);
        EXPECT_FALSE(texts.KeepDetail);
        // Decoding a record with an unchanged program and no new session writes nothing; the event
        // line waits for LogActivityEvent.
        EXPECT_EQ(Sink.Lines, Lines{});
    }
}

TEST_F(ActivityDecoder, ExitForOtherReasonDropsTheCodeBeforeTheReasonInTheRecord)
{
    // The cut takes exactly two characters, and only if the second is a space: "3 Nodelist
    // changed" loses "3 ", "3  two spaces" keeps one of its spaces, and "33 no cut" stays whole.
    // If nothing remains, the event falls back to "Exit: Other" while the detail is empty.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // text in the record, text left in the record, event line
        {"3 Nodelist changed", "Nodelist changed", "Nodelist changed"},
        {"3 ", "", "Exit: Other"},
        {"3  two spaces", " two spaces", " two spaces"},
        {"X", "X", "X"},
        {"33 no cut", "33 no cut", "33 no cut"},
        {" 3 leading space", " 3 leading space", " 3 leading space"},
    };
    for (const auto& [stored, kept, event] : cases) {
        SCOPED_TRACE(stored);
        const ActivityTexts texts = Decode(MakeRecord(stExitOther, stored));
        // The shortened text must be in the monitor's record as well, not just in the returned
        // texts.
        EXPECT_EQ(Monitor.Record().ActivityText(), kept);
        EXPECT_EQ(texts.EventText, event);
        EXPECT_EQ(texts.DetailText, kept);
    }
}

TEST_F(ActivityDecoder, SessionTexts)
{
    struct TCase {
        std::uint32_t Flags;
        const char* Remote;
        const char* Extra;
        std::uint16_t Code;
        const char* Text;
        const char* Brief;
        const char* Detail;
        const char* Event;
    };
    // The first row sets all the session types and FTS1 wins; the next rows drop the leading type
    // one by one, down to a plain "Session". Codes 1002 to 1006 yield an event with the text in
    // brackets, even an empty one, while 1001 and 1007 on either side yield none. A missing remote
    // name becomes "-unknown-", and the extra text is added in brackets with or without a name.
    const TCase cases[] = {
        {sessFTS1 | sessFTS6 | sessEMSI | sessFax | sessOutbound, "Far Point", "", 1004, "a.zip", "FTS1 Session (Outbound)",
         "Remote: Far Point", "Sending file (a.zip)"},
        {sessFTS6 | sessEMSI | sessFax, "Far Point", "Sysop", 1002, "", "FTS6 Session (Inbound)",
         "Remote: Far Point (Sysop)", "Receiving file ()"},
        {sessEMSI | sessOutbound, "", "", 1003, "fax.tif", "EMSI Session (Outbound)", "-unknown-",
         "Receiving fax (fax.tif)"},
        {sessFax, "", "J\x94rg", 1005, "page 1", "FAX Session (Inbound)", "-unknown- (J\u00F6rg)", "Sending fax (page 1)"},
        {0, "Caf\x82 BBS", "", 1006, "FILES", "Session (Inbound)", "Remote: Caf\u00E9 BBS", "Processing file requests (FILES)"},
        {sessOutbound, "Far Point", "", 1007, "a.zip", "Session (Outbound)", "Remote: Far Point", ""},
        {0, "Far Point", "", 1001, "a.zip", "Session (Inbound)", "Remote: Far Point", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Brief);
        TActivityRecord record = MakeSession(c.Flags, 1000, c.Code, c.Text);
        record.SetRemoteSystem(c.Remote);
        record.SetRemoteExtra(c.Extra);
        // With the same start as the record, the session counts as already announced, and the loop
        // looks at nothing but the texts.
        Monitor.LastSessionStart = 1000;
        const ActivityTexts texts = Decode(record);
        EXPECT_EQ(texts.BriefText, c.Brief);
        EXPECT_EQ(texts.DetailText, c.Detail);
        EXPECT_EQ(texts.EventText, c.Event);
    }
}

TEST_F(ActivityDecoder, NewSessionIsAnnouncedOnce)
{
    // A fresh monitor announces even a session whose start is 0.
    Step(MakeSession(sessEMSI | sessOutbound, 0, 1004, "a.zip"));
    // Same start, so only the new file is logged, without the two session lines.
    Step(MakeSession(sessEMSI | sessOutbound, 0, 1004, "b.zip"));
    EXPECT_EQ(Monitor.LastSessionStart, 0u);
    // A start other than the remembered 0 opens a new session. Flags of 0 give the inbound form
    // without a type.
    Step(MakeSession(0, 5000, 1002, "c.zip"));
    EXPECT_EQ(Sink.Texts(), (Lines{"EMSI Session (Outbound)", "Remote: Far Point", "Sending file (a.zip)",
                                   "Sending file (b.zip)", "Session (Inbound)", "Remote: Far Point",
                                   "Receiving file (c.zip)"}));
}

TEST_F(ActivityDecoder, CallingRule)
{
    Step(MakeRecord(stActive | stCalling, "2:280/1"));
    // The repeated call has no event, but it is still an update: KeepDetail asks for the detail
    // shown before to stay.
    const ActivityTexts repeat = Step(MakeRecord(stActive | stCalling, "2:280/1"));
    EXPECT_EQ(repeat.EventText, "");
    EXPECT_TRUE(repeat.KeepDetail);
    EXPECT_FALSE(repeat.NoUpdate);

    // A call without a text is passed over completely, so the remembered line is still the one
    // from the first call.
    const ActivityTexts empty = Step(MakeRecord(stActive | stCalling, ""));
    EXPECT_TRUE(empty.NoUpdate);
    EXPECT_EQ(Monitor.LastActivityText(), "Calling: 2:280/1");

    // Another address makes another line, and it replaces the remembered one.
    Step(MakeRecord(stActive | stCalling, "2:280/2"));
    // Waiting does not touch the memory of the Standard monitor: the call is not logged again.
    Step(MakeRecord(stActive | stWaiting));
    Step(MakeRecord(stActive | stCalling, "2:280/2"));
    EXPECT_EQ(Sink.Texts(), (Lines{"Calling: 2:280/1", "Calling: 2:280/2", "Waiting for a call or event"}));
}

TEST_F(ActivityDecoder, AllZeroRecordOfAFreshMonitorLogsNothing)
{
    // A default monitor has no program name, unlike the one from the fixture. An empty record then
    // means no program has stopped, so even the "Inactive" line is left out.
    Monitor = TTaskMonitorFields{};
    const ActivityTexts texts = Step(TActivityRecord{});
    EXPECT_EQ(texts.BriefText, "Inactive");
    EXPECT_EQ(texts.DetailText, "");
    EXPECT_EQ(texts.EventText, "");
    EXPECT_EQ(Sink.Lines, Lines{});
}

TEST_F(ActivityDecoder, ExternalProgramStartAndStop)
{
    // With no earlier program, the start is logged without a stop line before it.
    Monitor.TaskText().clear();
    const ActivityTexts started =
        Step(MakeRecord(stActive | stExternalProgram | stExternalText, "Packing mail", 0, "P\x81" "ck 1.0"));
    EXPECT_EQ(started.BriefText, "P\u00FCck 1.0");
    EXPECT_EQ(started.DetailText, "P\u00FCck 1.0");
    EXPECT_EQ(Monitor.TaskText(), "P\u00FCck 1.0");
    EXPECT_EQ(Monitor.LastActivityText(), "Packing mail");

    // Without bit 31 there is no text to show, and the memory stays.
    const ActivityTexts noText = Step(MakeRecord(stExternalProgram | stCalling, "ignored", 0, "P\x81" "ck 1.0"));
    EXPECT_EQ(noText.EventText, "");
    EXPECT_EQ(Monitor.LastActivityText(), "Packing mail");

    // The empty name ends the program: its stop line comes first, then "Inactive", and the
    // monitor's task text is cleared.
    const ActivityTexts stopped = Step(MakeRecord(0, "", 0, ""));
    EXPECT_EQ(stopped.BriefText, "Inactive");
    EXPECT_EQ(Monitor.TaskText(), "");
    EXPECT_EQ(Sink.Texts(), (Lines{">>> P\u00FCck 1.0", "Packing mail", "<<< P\u00FCck 1.0", "Inactive"}));
}

TEST_F(ActivityDecoder, ProgramChangeLines)
{
    // The name differs from the fixture's "Mailer 2.1", so the stop line of the old program
    // precedes the start line of the new one.
    Step(MakeRecord(stActive | stExternalProgram, "", 0, "Tosser 1"));
    Step(MakeRecord(stActive | stExternalProgram, "", 0, "Tosser 2"));
    Step(MakeRecord(stActive | stWaiting, "", 0, "Mailer 3"));
    // Going inactive under the same name announces nothing; a task that drops its name goes
    // "Inactive" and forgets the program, which is announced again when it runs.
    Step(MakeRecord(0, "", 0, "Mailer 3"));
    Step(MakeRecord(0, "", 0, ""));
    // The name was forgotten in the step before, so there is a start line but no second stop line
    // for Mailer 3.
    Step(MakeRecord(stActive, "", 0, "Mailer 3"));
    EXPECT_EQ(Sink.Texts(), (Lines{"<<< Mailer 2.1", ">>> Tosser 1", "<<< Tosser 1", ">>> Tosser 2", "<<< Tosser 2",
                                   ">>> Mailer 3", "Waiting for a call or event", "<<< Mailer 3", "Inactive",
                                   ">>> Mailer 3"}));
}

TEST_F(ActivityDecoder, WaitingLineReplacesOnlyTheWaitingLineBeforeIt)
{
    Step(MakeRecord(stActive | stWaiting));
    // Only the clock moves on. The single line left must carry the new time, which shows that it
    // was replaced and not merely kept.
    Sink.Now.Second = 59;
    Step(MakeRecord(stActive | stWaiting));
    EXPECT_EQ(Sink.Lines, Lines{"23:59:59 Waiting for a call or event"});
    EXPECT_TRUE(Monitor.LastWasWaiting);

    // Any other line in between keeps the earlier waiting line.
    Step(MakeRecord(stActive | stWaiting, "", 0, "Mailer 2.2"));
    // A message logged outside the decoder also breaks the run of waiting lines.
    LogMessage(Monitor, Sink, "Monitoring started");
    Step(MakeRecord(stActive | stWaiting, "", 0, "Mailer 2.2"));
    Step(MakeRecord(stActive | stProcessingMail, "", 0, "Mailer 2.2"));
    Step(MakeRecord(stActive | stWaiting, "", 0, "Mailer 2.2"));
    EXPECT_EQ(Sink.Texts(), (Lines{"Waiting for a call or event", "<<< Mailer 2.1", ">>> Mailer 2.2",
                                   "Waiting for a call or event", "Monitoring started", "Waiting for a call or event",
                                   "Processing mail", "Waiting for a call or event"}));
}

TEST_F(ActivityDecoder, EventWithoutTextAddsNothing)
{
    // The state is set by hand as if a waiting line had just been logged. An empty event must
    // leave both the line and the flag, or the next waiting line would be added instead of
    // replacing this one.
    Monitor.LastWasWaiting = true;
    Sink.Lines = {"23:59:58 Waiting for a call or event"};
    Step(MakeRecord(stActive));
    EXPECT_EQ(Sink.Lines.size(), 1u);
    EXPECT_TRUE(Monitor.LastWasWaiting);
}

TEST_F(ActivityDecoder, SimpleRuleLogsARepeatedSessionActivityOnce)
{
    const auto simple = TLastActivityRule::Simple;
    Step(MakeSession(sessEMSI, 100, 1002, "a.zip"), simple);
    const ActivityTexts repeat = Step(MakeSession(sessEMSI, 100, 1002, "a.zip"), simple);
    EXPECT_EQ(repeat.EventText, "");
    Step(MakeSession(sessEMSI, 100, 1002, "b.zip"), simple);
    // Code 1007 gives no event and therefore no line. The remembered activity is still b.zip, so
    // the next step shows that the new session cleared it.
    Step(MakeSession(sessEMSI, 100, 1007, "b.zip"), simple);
    // A new session forgets the last activity.
    Step(MakeSession(sessEMSI, 200, 1002, "b.zip"), simple);
    EXPECT_EQ(Sink.Texts(), (Lines{"EMSI Session (Inbound)", "Remote: Far Point", "Receiving file (a.zip)",
                                   "Receiving file (b.zip)", "EMSI Session (Inbound)", "Remote: Far Point",
                                   "Receiving file (b.zip)"}));

    // The Standard monitor has no such check.
    Sink.Lines.clear();
    // Same session, same file: under the Simple rule this would be suppressed, here it is logged
    // again.
    Step(MakeSession(sessEMSI, 200, 1002, "b.zip"));
    EXPECT_EQ(Sink.Texts(), Lines{"Receiving file (b.zip)"});
}

// Each case runs a record, another record in between, and the first one again. Whether the repeat
// is logged shows if the middle state changed the remembered activity.
TEST_F(ActivityDecoder, SimpleRuleLogsARepeatAgainOnlyAfterAStateThatChangedTheMemory)
{
    const TActivityRecord call = MakeRecord(stActive | stCalling, "2:280/1");
    const TActivityRecord sending = MakeSession(sessEMSI, 100, 1004, "a.zip");
    struct TCase {
        const char* Name;
        TActivityRecord Repeated;
        TActivityRecord Between;
        bool LoggedAgain;
    };
    // An empty event doesn't mean that the memory is kept: active and server log nothing, yet they
    // change it and the call is logged again. A session without file activity, a frozen task, an
    // empty call and an external program leave it alone. The external program records carry the
    // monitor's own program name, so no change of program interferes.
    const TCase cases[] = {
        {"call, waiting", call, MakeRecord(stActive | stWaiting), true},
        {"call, ring", call, MakeRecord(stActive | stRing), true},
        {"call, mail", call, MakeRecord(stActive | stProcessingMail), true},
        {"call, terminal", call, MakeRecord(stActive | stTerminal), true},
        {"call, exit", call, MakeRecord(stExitError), true},
        {"call, inactive without exit", call, MakeRecord(0), true},
        {"call, server", call, MakeRecord(stActive | stServer), true},
        {"call, active", call, MakeRecord(stActive), true},
        {"call, other call", call, MakeRecord(stActive | stCalling, "2:280/2"), true},
        {"call, frozen", call, MakeRecord(stActive | stFrozen), false},
        {"call, empty call", call, MakeRecord(stActive | stCalling, ""), false},
        {"call, external program", call,
         MakeRecord(stActive | stExternalProgram | stExternalText, "busy", 0, "Mailer 2.1"), false},
        {"file, other file", sending, MakeSession(sessEMSI, 100, 1004, "b.zip"), true},
        {"file, waiting", sending, MakeRecord(stActive | stWaiting), true},
        {"file, session without file activity", sending, MakeSession(sessEMSI, 100, 1007, "a.zip"), false},
        {"file, frozen", sending, MakeRecord(stActive | stFrozen), false},
        {"file, external program", sending,
         MakeRecord(stActive | stExternalProgram | stExternalText, "busy", 0, "Mailer 2.1"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Memory left by the previous case could suppress the first step. The sink isn't cleared
        // because only the returned texts are checked.
        Monitor = TTaskMonitorFields{};
        Monitor.TaskText() = "Mailer 2.1";
        const ActivityTexts first = Step(c.Repeated, TLastActivityRule::Simple);
        // Without a first event, the comparison below would hold with two empty texts and prove
        // nothing.
        ASSERT_NE(first.EventText, "");
        Step(c.Between, TLastActivityRule::Simple);
        const ActivityTexts again = Step(c.Repeated, TLastActivityRule::Simple);
        EXPECT_EQ(again.EventText, c.LoggedAgain ? first.EventText : "");
        // A suppressed repeat loses its event line only; the record still counts as an update.
        EXPECT_FALSE(again.NoUpdate);
    }
}
