#include "QtDialogs.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace orvela
{

namespace
{

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString titleOr(const QString &title, const QString &fallback)
{
    return title.isEmpty() ? fallback : title;
}

// The window a dialog belongs to: the active one, else a modal one still open, else the owner of
// the previous dialog while it is still shown. Right after a box closes, the window under it is
// not active again yet, so a second box in the same step ("저장하시겠습니까?", then "저장되었습니다.")
// would otherwise have no owner and open wherever the window system puts ownerless windows.
QWidget *dialogOwner()
{
    static QPointer<QWidget> previousOwner;
    QWidget *owner = QApplication::activeWindow();
    if (!owner)
        owner = QApplication::activeModalWidget();
    if (!owner && previousOwner && previousOwner->isVisible())
        owner = previousOwner;
    previousOwner = owner;
    return owner;
}

// A dialog that centres itself once its size is final, just before it appears.
template <typename Dialog> class Centred : public Dialog
{
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent *event) override
    {
        Dialog::showEvent(event);
        // Qt places a dialog before a message box has sized itself to its text, and without an
        // active window it places it at the screen's corner.
        centreOnOwner(*this);
    }
};

QString chooseFile(QFileDialog::AcceptMode mode, const QString &caption, const QString &path, const QString &filter)
{
    Centred<QFileDialog> dialog(dialogOwner(), caption, path, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("경고");
    case MessageKind::Information:
        return QStringLiteral("알림");
    case MessageKind::Error:
        return QStringLiteral("오류");
    }
    return {};
}

void QtDialogs::message(MessageKind kind, const QString &text, const QString &title)
{
    Centred<QMessageBox> box(iconOf(kind), titleOr(title, defaultTitle(kind)), text, QMessageBox::Ok, dialogOwner());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
    box.exec();
}

bool QtDialogs::askYesNo(const QString &text, const QString &title)
{
    Centred<QMessageBox> box(QMessageBox::Question, titleOr(title, QStringLiteral("확인")), text,
                             QMessageBox::Yes | QMessageBox::No, dialogOwner());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("예"));
    box.button(QMessageBox::No)->setText(QStringLiteral("아니오"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

QString QtDialogs::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return chooseFile(QFileDialog::AcceptOpen, caption, folder, filter);
}

QString QtDialogs::saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter)
{
    return chooseFile(QFileDialog::AcceptSave, caption, suggestedPath, filter);
}

} // namespace orvela
