/*
 * Builds a fixed-size dialog from top to bottom: the picture, the version line and the button
 * panel. The picture and the width are in plain pixels while the lower parts are scaled, so
 * positions mix both kinds of size. The Build methods must run before the connection and
 * FormCreate, which use the widgets they make. Centring waits until the box is shown.
 */
#include "AboutBox.h"

#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "monitors/MonitorWindow.h"
#include "shell/Scaling.h"

namespace {

// The picture keeps its pixel size at every screen resolution; so does the box's width.
constexpr int BoxWidth = 348;
constexpr int PictureWidth = 340;
constexpr int PictureHeight = 244;
constexpr int ExtraInfoHeight = 25;
// Covers the version line and the button panel together: of the 68, the line takes 25 and leaves
// 43.
constexpr int PanelsHeight = 68;

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("About"));
    BuildPicture();
    BuildExtraInfo();
    BuildButtonPanel();
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TAboutBox::BuildPicture()
{
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setGeometry((BoxWidth - PictureWidth) / 2, 0, PictureWidth, PictureHeight);
    picture->setPixmap(QIcon(":/icons/aboutpicture.svg").pixmap(PictureWidth, PictureHeight));
}

void TAboutBox::BuildExtraInfo()
{
    PnlExtraInfo = new QLabel(this);
    PnlExtraInfo->setObjectName("PnlExtraInfo");
    PnlExtraInfo->setGeometry(0, PictureHeight, BoxWidth, Scaled(ExtraInfoHeight));
    PnlExtraInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PnlExtraInfo->setAlignment(Qt::AlignCenter);
    QFont bold = PnlExtraInfo->font();
    bold.setBold(true);
    PnlExtraInfo->setFont(bold);
}

void TAboutBox::BuildButtonPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName("PnlUseless");
    const int top = PictureHeight + Scaled(ExtraInfoHeight);
    // The height is what remains down to the box's lower edge, so rounding in Scaled leaves no
    // gap: unscaled, top is 269 and the height 244 + 68 - 269 = 43.
    panel->setGeometry(0, top, BoxWidth, PictureHeight + Scaled(PanelsHeight) - top);
    OKButton = new QPushButton(tr("&OK"), panel);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(ScaledRect(128, 8, 89, 25));
    OKButton->setDefault(true);
    SetHint(*OKButton, tr("Close window"));
}

void TAboutBox::FormCreate()
{
    setFixedSize(BoxWidth, Scaled(PanelsHeight) + PictureHeight);
    // Scaling moved the button's centre; put it back where it is in the unscaled box.
    const int half = OKButton->width() / 2;
    // Only the position is unscaled; the button keeps its scaled size. If Scaled doubles, x is 256
    // and the width 178, so the centre 345 returns to about 172 and x becomes 83.
    OKButton->move(Unscaled(OKButton->x() + half) - half, OKButton->y());
    PnlExtraInfo->setText(tr("Version 1.00 - March 20, 1998"));
}

// Only a shown window knows the size of its frame.
void TAboutBox::showEvent(QShowEvent* event)
{
    // This runs at every showing, so a box that was moved and closed is centred again.
    QDialog::showEvent(event);
    CentreOnScreen();
}

void TAboutBox::CentreOnScreen()
{
    // The frame's rectangle includes the title bar, and move() places the frame's corner, so the
    // whole window is centred and not just its contents.
    QRect place = frameGeometry();
    place.moveCenter(screen()->availableGeometry().center());
    move(place.topLeft());
}
