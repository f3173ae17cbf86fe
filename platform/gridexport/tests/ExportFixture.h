#pragma once

#include "DesktopOpener.h"
#include "RecordingDialogs.h"
#include "SheetGrid.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Answers the save dialog with a file in a temporary folder and records what would be opened.
class ExportTest : public testing::Test
{
protected:
    ExportTest() : m_dialogsScope(dialogs), m_openerScope(opener) {}

    QString answerSaveWith(const QString &fileName);
    // The only sheet of the exported file.
    orvela::SheetGrid readBack(const QString &path) const;
    QString sheetXml(const QString &path) const;
    QString stylesXml(const QString &path) const;
    // The rows of the sheet XML that carry a cell, as "r" numbers.
    QList<int> writtenRows(const QString &path) const;

    QTemporaryDir folder;
    orvela::RecordingDialogs dialogs;
    orvela::RecordingDesktopOpener opener;

private:
    orvela::ScopedDialogs m_dialogsScope;
    orvela::ScopedDesktopOpener m_openerScope;
};
