#pragma once

#include <QColor>
#include <QWidget>

// A filled circle with a one-pixel outline, as large as the widget.
class TCircleShape : public QWidget {
    Q_OBJECT

public:
    explicit TCircleShape(QWidget* parent = nullptr);

    void SetFill(const QColor& colour);
    void SetOutline(const QColor& colour);
    [[nodiscard]] QColor Fill() const { return FFill; }
    [[nodiscard]] QColor Outline() const { return FOutline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FFill = Qt::white;
    QColor FOutline = Qt::black;
};
