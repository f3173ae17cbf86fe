#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace orvela
{

// Hands a file or address to the desktop's default program (a saved workbook, a web page).
// Replaceable like the dialogs, so tests see what would have been opened and nothing starts.
class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;
    // False when the desktop could not open it.
    virtual bool openUrl(const QUrl &url) = 0;
    bool openLocalFile(const QString &path) { return openUrl(QUrl::fromLocalFile(path)); }
};

// Opens through QDesktopServices.
class QtDesktopOpener : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override;
};

// Records every address in order and answers with a set result (true unless told otherwise).
class RecordingDesktopOpener : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override;
    void setResult(bool opened) { m_result = opened; }
    const QList<QUrl> &openedUrls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
    bool m_result = true;
};

// The installed opener, else the QDesktopServices one.
DesktopOpener &desktopOpener();
// Installs an opener for the whole process (not owned); nullptr goes back to QDesktopServices.
void setDesktopOpener(DesktopOpener *instance);

class ScopedDesktopOpener
{
public:
    explicit ScopedDesktopOpener(DesktopOpener &instance);
    ~ScopedDesktopOpener();
    ScopedDesktopOpener(const ScopedDesktopOpener &) = delete;
    ScopedDesktopOpener &operator=(const ScopedDesktopOpener &) = delete;

private:
    DesktopOpener *m_previous;
};

} // namespace orvela
