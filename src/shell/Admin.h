#pragma once
// verotan-admin: sets up the catalogs and member companies on a PostgreSQL server.
#include <QString>
#include <QStringList>
#include <QTextStream>

// Runs one command line (without the program name); the exit code of the program.
int RunAdmin(const QStringList& args, QTextStream& out, QTextStream& err);
QString AdminUsage();
