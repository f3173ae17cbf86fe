#pragma once

#include <QString>

namespace orvela
{

enum class MessageKind { Warning, Information, Error };

// Every message box and file dialog of the programs goes through this interface, so a screen
// shows its Korean texts the same way everywhere and a test can answer them and read them back.
// Screens reach the current instance through dialogs(); tests swap it with ScopedDialogs.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    void warning(const QString &text, const QString &title = {}) { message(MessageKind::Warning, text, title); }
    void information(const QString &text, const QString &title = {}) { message(MessageKind::Information, text, title); }
    void error(const QString &text, const QString &title = {}) { message(MessageKind::Error, text, title); }

    // A box with the buttons "예" and "아니오"; true for "예".
    virtual bool askYesNo(const QString &text, const QString &title = {}) = 0;
    // The chosen file's path, or an empty string when the user cancelled.
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    // suggestedPath is a folder or a folder plus a proposed file name.
    virtual QString saveFileName(const QString &caption, const QString &suggestedPath, const QString &filter) = 0;

protected:
    // An empty title means the kind's own title ("경고", "알림", "오류").
    virtual void message(MessageKind kind, const QString &text, const QString &title) = 0;
};

// The dialogs every screen uses: the installed instance, else one that shows real Qt dialogs.
Dialogs &dialogs();
// Installs an instance for the whole process (not owned); nullptr goes back to the Qt dialogs.
void setDialogs(Dialogs *instance);

// Installs an instance for one scope and puts the previous one back when it ends.
class ScopedDialogs
{
public:
    explicit ScopedDialogs(Dialogs &instance);
    ~ScopedDialogs();
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

private:
    Dialogs *m_previous;
};

} // namespace orvela
