#include "CircleShape.h"

#include <QPainter>

TCircleShape::TCircleShape(QWidget* parent) : QWidget(parent) {}

void TCircleShape::SetFill(const QColor& colour)
{
    FFill = colour;
    update();
}

void TCircleShape::SetOutline(const QColor& colour)
{
    FOutline = colour;
    update();
}

void TCircleShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(FOutline, 1));
    painter.setBrush(FFill);
    // The pen is centred on the edge: half a pixel in keeps the whole outline inside.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
