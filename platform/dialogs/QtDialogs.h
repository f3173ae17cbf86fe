#pragma once

#include "Dialogs.h"

class QWidget;

namespace orvela
{

// Real message boxes and file dialogs with Korean buttons, centred on the active window.
class QtDialogs : public Dialogs
{
public:
    bool askYesNo(const QString &text, const QString &title = {}) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) override;

protected:
    void message(MessageKind kind, const QString &text, const QString &title) override;
};

// The title a box of this kind shows when the caller gives none.
QString defaultTitle(MessageKind kind);

} // namespace orvela
