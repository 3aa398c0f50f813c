/*
 * Declares a dialog that builds its contents in the constructor and centres itself when shown.
 */
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About": the program's picture and version.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPicture();
    void BuildExtraInfo();
    void BuildButtonPanel();
    void FormCreate();
    void CentreOnScreen();

    // Qt parents own both widgets; the Build methods set these pointers.
    QLabel* PnlExtraInfo = nullptr;
    QPushButton* OKButton = nullptr;
};
