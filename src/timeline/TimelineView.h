#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "timeline/StateClass.h"
#include "timeline/TimelineModel.h"

class TDateTimeFormatter;

// The colour of a class on the strips and in the legend.
[[nodiscard]] QColor StateClassColour(TStateClass stateClass);

// The strips of a timeline, one row per task with its number at the left. It draws the
// model it is given and tells which stretch lies where.
class TTimelineView : public QWidget {
    Q_OBJECT

public:
    explicit TTimelineView(const TDateTimeFormatter& formatter, QWidget* parent = nullptr);

    // Takes the model and redraws.
    void Show(TTimelineModel model);
    [[nodiscard]] const TTimelineModel& Model() const { return FModel; }

    struct TPlace {
        std::size_t Strip = 0;
        std::size_t Stretch = 0;
    };
    // The stretch drawn under `point`, if any.
    [[nodiscard]] std::optional<TPlace> StretchAt(QPoint point) const;
    // Where a stretch is drawn; empty when it is too short to be seen.
    [[nodiscard]] QRect StretchRect(TPlace place) const;
    [[nodiscard]] QRect StripRect(std::size_t strip) const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // A click on a task's strip.
    void TaskClicked(int task);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class TTimelineHours;

    void Measure();
    [[nodiscard]] int RowHeight() const { return FRowHeight; }
    [[nodiscard]] int ContentHeight() const;
    [[nodiscard]] int LabelWidth() const { return FLabelWidth; }
    [[nodiscard]] QRect TimeArea() const;
    [[nodiscard]] int XOf(std::uint32_t at) const;
    [[nodiscard]] std::optional<std::size_t> StripAt(QPoint point) const;
    void PaintStrip(QPainter& painter, std::size_t strip) const;

    const TDateTimeFormatter& Formatter;
    TTimelineModel FModel;
    // Of the font, measured when it changes: every stretch drawn asks for them.
    int FRowHeight = 0;
    int FLabelWidth = 0;
};

// The times under the strips, lined up with them; apart from the strips, so that they stay
// in view while the strips of many tasks scroll.
class TTimelineHours : public QWidget {
    Q_OBJECT

public:
    explicit TTimelineHours(const TTimelineView& view, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TTimelineView& View;
};

// The names of the colours, in the order of the classes.
class TTimelineLegend : public QWidget {
    Q_OBJECT

public:
    explicit TTimelineLegend(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where each entry goes when the legend is `width` wide; entries wrap to new lines.
    [[nodiscard]] std::vector<QRect> EntryRects(int width) const;
};
