#pragma once

#include "InstallationSettings.h"
#include "ServiceAddress.h"

#include <QString>
#include <optional>

// The finance program's settings: its keys in Tamrisk.INI and what it reads from the installation.
namespace orvela::finance
{

// A Boolean as Tamrisk.INI holds it: a true/false word in any letter case, or a number (0 false,
// anything else true). Nullopt for any other text.
std::optional<bool> iniBoolean(const QString &text);
// "-1" or "0", as a check box writes its state.
QString iniCheckState(bool checked);

// Reads a Boolean key (creating it with its default when missing). Throws std::runtime_error with
// the conversion message when the key holds something else.
bool readIniBool(const QString &section, const QString &key, const QString &defaultValue);
// Reads an index key the same way.
int readIniIndex(const QString &section, const QString &key, const QString &defaultValue);

// What the finance program reads from the installation settings.
struct FinanceInstallation {
    DatabaseSettings database;
    // The database host a machine's data source may still name from before the move; empty when
    // there is none, so the check never asks.
    QString retiredDatabaseHost;
    // The web site the login's picture buttons open; empty opens nothing.
    QString webSite;
    // The web service for the name search; absent when the installation names none.
    std::optional<common::ServiceAddress> service;

    static FinanceInstallation from(const InstallationSettings &settings);
};

} // namespace orvela::finance
