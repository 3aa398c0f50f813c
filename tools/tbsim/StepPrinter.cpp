/*
 * Turns the record a step has just written into one line of text, by loading it into the task's
 * monitor and running the decoder on that.
 */
#include "StepPrinter.h"

#include "SimFolder.h"

#include "monitors/ActivityDecoder.h"
#include "monitors/MessageSink.h"

namespace {

// The line says what the task does now; announcements of the decoder are left out.
class TNoMessages : public TMessageSink {
public:
    void AddMessage(const std::string&) override {}
    void DropLastMessage() override {}
};


} // namespace

std::string TStepPrinter::Line(const TStepReport& report)
{
    // Kept from step to step, one for each task number, and created at the task's first line.
    TTaskMonitorFields& monitor = Monitors[report.Task];
    monitor.Record() = report.Written.Record;
    TNoMessages sink;
    const ActivityTexts texts = DecodeActivity(monitor, sink);
    std::string line = "task " + std::to_string(report.Task) + " #" +
                       std::to_string(report.Written.Entry.ChangeCounter) + ": " + texts.BriefText;
    // Added when it says something the brief text does not.
    if (!texts.EventText.empty() && texts.EventText != texts.BriefText)
        line += " - " + texts.EventText;
    if (report.Appended)
        line += std::string(", entry added to ") + HistoryFileName(*report.Appended);
    if (report.Packed)
        line += std::string(", ") + HistoryFileName(*report.Packed) + " packed";
    return line;
}
