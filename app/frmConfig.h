#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <memory>

namespace Ui
{
class TfConfig;
}
class QRadioButton;
namespace windowing
{
class Placer;
}

// The dialog's client width for a caption whose text is captionTextWidth wide in the
// dialog's font: the written width, or wider where the caption needs it. The room
// beside the text is what the caption's icon and buttons take under openbox and
// KDE's Breeze (an icon and three buttons, or two buttons with the title kept
// centred): with the written 127 pixels openbox shows «С…» and Breeze no title at all.
// On native Wayland Qt draws the caption itself: it centres the title on the whole
// width and cuts it off at the three buttons on the right, so the room is twice
// what those buttons take (the written width showed «Сложност» there).
int dialogClientWidth(int writtenWidth, int captionTextWidth, int captionRoom);
constexpr int CaptionButtonsRoom = 115;
constexpr int OwnDecorationRoom = 150;
// The room the caption needs beside its text on this platform.
int captionRoom();

// The difficulty dialog: three radio buttons, one per level. Checking one
// writes its level and closes the dialog at once. One object serves the whole
// run, so the checked button is kept between showings.
class TfConfig : public QDialog
{
    Q_OBJECT

public:
    // `level` is where a choice is written; the first showing is centred over
    // `centreOn`. Neither is owned; the dialog itself has no parent window.
    explicit TfConfig(int* level = nullptr, QWidget* centreOn = nullptr);
    ~TfConfig() override;

    QRadioButton* rdEasy() const;
    QRadioButton* rdNormal() const;
    QRadioButton* rdHard() const;

    // The checked radio button; exactly one always is.
    QRadioButton* checkedButton() const;

    void setVisible(bool visible) override;

public Q_SLOTS:
    void rdEasyClick();
    void rdNormalClick();
    void rdHardClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose(int level);
    void placeForShowing();
    bool arrowKey(QRadioButton* from, int key);
    QList<QRadioButton*> buttons() const;

    std::unique_ptr<Ui::TfConfig> ui;
    int* m_level;
    QPointer<QWidget> m_centreOn;
    bool m_shownBefore = false;
    // Where the dialog was when it was last closed.
    QPoint m_lastPos;
    windowing::Placer* m_placer;
};

// The one difficulty dialog of the run, created hidden at start-up.
extern TfConfig* fConfig;
