/*
 * Draws task states over time as horizontal strips, with a separate row of hours and a colour
 * legend. Show takes a model; the geometry helpers then turn strip numbers and times into pixels,
 * and painting, tooltips and clicks share them. The hours widget keeps no scale of its own: it
 * reads the model and the time mapping from the view it refers to, so the view must outlive it.
 * Row height and label width are cached from the font and have to be measured before any geometry
 * is asked for.
 */
#include "TimelineView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>

#include "common/DateTime.h"
#include "shell/Scaling.h"

namespace {

constexpr int Margin = 4;
constexpr int StripGap = 3;
// Goes through Scaled before use, while the margin and the gap are taken as plain pixels.
constexpr int SwatchSize = 10;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Measure sizes the label column with this same text, so a change of wording moves the strips too.
QString TaskLabel(std::uint16_t task)
{
    return QStringLiteral("Task %1").arg(task);
}

// Time marks that leave room for their labels: the shortest of these steps that does.
std::uint32_t MarkStep(int pixels, std::uint32_t span, int labelWidth)
{
    // The range divided by the step gives the number of marks, and the pixels divided by that
    // their distance. Six hours on 480 pixels with a 40-pixel label need more than 48: 10, 15 and
    // 30 minutes give 13, 20 and 40, so 60 minutes with 80 is taken. A step longer than the range
    // is accepted at once, which also avoids dividing by zero.
    for (const std::uint32_t minutes : {10u, 15u, 30u, 60u, 120u, 180u, 360u, 720u}) {
        const std::uint32_t step = minutes * 60;
        if (span / step == 0 || pixels / static_cast<int>(span / step) > labelWidth + 2 * Margin)
            return step;
    }
    // Daily marks when even those twelve hours apart would crowd.
    return 24 * 3600;
}

} // namespace

QColor StateClassColour(TStateClass stateClass)
{
    // Indexed by the class's number, so the order here must follow the enumeration.
    static const std::array<QColor, StateClassCount> Colours = {
        QColor(176, 214, 176), // waiting: the calm background of a day
        QColor(255, 213, 79),  // ringing or answering
        QColor(251, 140, 0),   // calling
        QColor(30, 136, 229),  // session inbound
        QColor(123, 31, 162),  // session outbound
        QColor(0, 137, 123),   // processing mail
        QColor(121, 85, 72),   // external program
        QColor(236, 64, 122),  // user interaction
        QColor(158, 158, 158), // inactive or exited
        QColor(211, 47, 47),   // error or database closed
    };
    // There is no range check: the class must lie below StateClassCount.
    return Colours[static_cast<std::size_t>(stateClass)];
}

// The formatter is held by reference and must outlive the widget.
TTimelineView::TTimelineView(const TDateTimeFormatter& formatter, QWidget* parent) : QWidget(parent), Formatter(formatter)
{
    setObjectName(QStringLiteral("TimelineView"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Both measures start at 0 and StripAt divides by the row height, so they are set before
    // anything can ask for a position.
    Measure();
}

void TTimelineView::Show(TTimelineModel model)
{
    FModel = std::move(model);
    // The minimum height grows with the number of strips, so a layout cannot squeeze the rows.
    // Only this widget is repainted here; the hours widget is not told of the new model.
    setMinimumHeight(ContentHeight());
    update();
}

void TTimelineView::Measure()
{
    // One gap above and one below the text; StripRect takes both off again, which leaves a strip
    // as high as the font.
    FRowHeight = fontMetrics().height() + 2 * StripGap;
    // A three-digit number stands in for all tasks, so the column keeps its width whichever tasks
    // are shown.
    FLabelWidth = fontMetrics().horizontalAdvance(TaskLabel(255)) + 2 * Margin;
}

void TTimelineView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        Measure();
        setMinimumHeight(ContentHeight());
        update();
    }
}

// Never narrower or lower than one pixel, even when the widget is smaller than its label column.
// With a width of 600 and a label column of 60 the area starts at 60 and is 536 wide.
QRect TTimelineView::TimeArea() const
{
    const int left = LabelWidth();
    return {left, Margin, std::max(1, width() - left - Margin), std::max(1, height() - 2 * Margin)};
}

// Times outside the range land on its nearer edge. In an area 480 wide showing six hours, a time
// three hours in lies 240 pixels from the left. The end of the range maps to one past the last
// pixel, as StretchRect expects.
int TTimelineView::XOf(std::uint32_t at) const
{
    const QRect area = TimeArea();
    // At least 1, so a model whose range is empty does not divide by zero.
    const std::uint32_t span = std::max<std::uint32_t>(FModel.To() - FModel.From(), 1);
    const std::uint32_t clipped = std::clamp(at, FModel.From(), FModel.To());
    return area.left() + static_cast<int>(static_cast<double>(clipped - FModel.From()) * area.width() / span);
}

QRect TTimelineView::StripRect(std::size_t strip) const
{
    const QRect area = TimeArea();
    return {area.left(), area.top() + static_cast<int>(strip) * RowHeight() + StripGap, area.width(),
            RowHeight() - 2 * StripGap};
}

// The right edge is exclusive: a stretch that begins when another ends starts on the next free
// pixel. A stretch wholly outside the range has both ends clipped to the same edge and gets width
// 0.
QRect TTimelineView::StretchRect(TPlace place) const
{
    const TStateStretch& stretch = FModel.Strips()[place.Strip].Stretches[place.Stretch];
    const QRect strip = StripRect(place.Strip);
    const int left = XOf(stretch.Began);
    const int right = XOf(stretch.Ended);
    return {left, strip.top(), right - left, strip.height()};
}

// Only the height counts, so the task label and the gaps around a strip belong to its row as well.
std::optional<std::size_t> TTimelineView::StripAt(QPoint point) const
{
    const QRect area = TimeArea();
    // Without this test a point just above the area would divide to 0 and pass for the first
    // strip.
    if (point.y() < area.top())
        return std::nullopt;
    const auto strip = static_cast<std::size_t>((point.y() - area.top()) / RowHeight());
    if (strip >= FModel.Strips().size())
        return std::nullopt;
    return strip;
}

std::optional<TTimelineView::TPlace> TTimelineView::StretchAt(QPoint point) const
{
    const std::optional<std::size_t> strip = StripAt(point);
    if (!strip)
        return std::nullopt;
    const auto& stretches = FModel.Strips()[*strip].Stretches;
    // The newest first: a stretch too short to be seen loses to none.
    for (std::size_t i = stretches.size(); i-- > 0;)
        if (StretchRect({*strip, i}).contains(point))
            return TPlace{*strip, i};
    return std::nullopt;
}

// The two margins match those TimeArea leaves at the top and bottom.
int TTimelineView::ContentHeight() const
{
    return 2 * Margin + static_cast<int>(FModel.Strips().size()) * RowHeight();
}

QSize TTimelineView::sizeHint() const
{
    return {LabelWidth() + Scaled(480), ContentHeight()};
}

bool TTimelineView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<TPlace> place = StretchAt(help->pos())) {
            const TStateStretch& stretch = FModel.Strips()[place->Strip].Stretches[place->Stretch];
            // The rectangle makes Qt hide the tip as soon as the mouse leaves the stretch, so the
            // next one gets its own text.
            QToolTip::showText(help->globalPos(), Text(StretchToolTip(stretch, Formatter)), this,
                               StretchRect(*place));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TTimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The place of the release decides, not that of the press; a release below the last strip
    // emits nothing.
    if (const std::optional<std::size_t> strip = StripAt(event->position().toPoint())) {
        event->accept();
        emit TaskClicked(FModel.Strips()[*strip].Task);
    }
}

// Only the strips in view: with many tasks most of them are scrolled away.
void TTimelineView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    // StripRect covers the time part only, so the test uses the full width and a damaged label
    // repaints its row too.
    for (std::size_t strip = 0; strip < FModel.Strips().size(); ++strip)
        if (QRect(0, StripRect(strip).top(), width(), RowHeight()).intersects(event->rect()))
            PaintStrip(painter, strip);
}

void TTimelineView::PaintStrip(QPainter& painter, std::size_t strip) const
{
    const QRect row = StripRect(strip);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(Margin, row.top(), LabelWidth() - 2 * Margin, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     TaskLabel(FModel.Strips()[strip].Task));
    // Time without a known state stays the window's background, framed.
    painter.setPen(palette().color(QPalette::Mid));
    // An outline is drawn one pixel wider and higher than its rectangle, hence the -1.
    painter.drawRect(row.adjusted(0, 0, -1, -1));
    const auto& stretches = FModel.Strips()[strip].Stretches;
    // Later stretches are painted over earlier ones where they share a pixel, the same preference
    // StretchAt has. The colours also cover the frame's top and bottom lines.
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        const QRect place = StretchRect({strip, i});
        // A stretch too short for a pixel gets one; none reaches past the strip's frame.
        const QRect shown = (place.width() > 0 ? place : place.adjusted(0, 0, 1, 0)) & row.adjusted(0, 0, -1, 0);
        painter.fillRect(shown, StateClassColour(stretches[i].Class));
    }
}

TTimelineHours::TTimelineHours(const TTimelineView& view, QWidget* parent) : QWidget(parent), View(view)
{
    setObjectName(QStringLiteral("TimelineHours"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TTimelineHours::sizeHint() const
{
    return {Scaled(480), fontMetrics().height() + 2 * StripGap};
}

void TTimelineHours::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const TTimelineModel& model = View.Model();
    // The formatted time of second 0 serves as the sample for the width of all labels.
    const int labelWidth = fontMetrics().horizontalAdvance(Text(View.Formatter.ShortTime(UnixToDateTime(0))));
    const std::uint32_t span = model.To() - model.From();
    const std::uint32_t step = MarkStep(View.TimeArea().width(), span, labelWidth);
    painter.setPen(palette().color(QPalette::WindowText));
    // Marks fall on whole multiples of the step, the first one strictly after the start: from
    // 10000 with a step of 3600 it is (2 + 1) * 3600 = 10800.
    for (std::uint32_t at = (model.From() / step + 1) * step; at <= model.To(); at += step) {
        const int x = View.XOf(at);
        // A mark at the very end would have its time cut off.
        if (x + labelWidth / 2 > width())
            break;
        painter.drawLine(x, 0, x, StripGap);
        // Twice the label's width around the mark, so the centred text sits under its line and has
        // room to spare.
        const QRect label(x - labelWidth, StripGap, 2 * labelWidth, height() - StripGap);
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, Text(View.Formatter.ShortTime(UnixToDateTime(at))));
    }
}

TTimelineLegend::TTimelineLegend(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TimelineLegend"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask heightForWidth only when the policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Height and painting both use this, so the wrapping they assume is the same.
std::vector<QRect> TTimelineLegend::EntryRects(int width) const
{
    std::vector<QRect> rects;
    const int lineHeight = fontMetrics().height() + StripGap;
    const int swatch = Scaled(SwatchSize);
    int x = Margin;
    int y = Margin;
    for (std::size_t i = 0; i < StateClassCount; ++i) {
        const QString name = QString::fromUtf8(StateClassName(static_cast<TStateClass>(i)));
        const int entryWidth = swatch + Margin + fontMetrics().horizontalAdvance(name);
        // The first entry of a line never wraps, even if it is too wide, as that would only leave
        // an empty line. At width 100 with entries of 40, the second starts at 56 and ends at 96,
        // which fits; the third would start at 108 and moves down.
        if (x > Margin && x + entryWidth > width - Margin) {
            x = Margin;
            y += lineHeight;
        }
        rects.emplace_back(x, y, entryWidth, lineHeight);
        x += entryWidth + 3 * Margin;
    }
    return rects;
}

int TTimelineLegend::heightForWidth(int width) const
{
    // The last entry is on the lowest line; back() relies on there being at least one class.
    return EntryRects(width).back().bottom() + Margin;
}

QSize TTimelineLegend::sizeHint() const
{
    const int width = Scaled(480);
    return {width, heightForWidth(width)};
}

void TTimelineLegend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int swatch = Scaled(SwatchSize);
    const std::vector<QRect> rects = EntryRects(width());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // EntryRects makes one rectangle per class in order, so the index is the class.
        const auto stateClass = static_cast<TStateClass>(i);
        const QRect& entry = rects[i];
        const QRect box(entry.left(), entry.center().y() - swatch / 2, swatch, swatch);
        painter.fillRect(box, StateClassColour(stateClass));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(entry.adjusted(swatch + Margin, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromUtf8(StateClassName(stateClass)));
    }
}
