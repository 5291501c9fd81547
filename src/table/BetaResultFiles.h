#pragma once
// The binary result files of the beta windows: the BETA-ALFA file (.ABM, read and written), the
// two versions of the ČSN 75 7612 file (.BET) and the Pb-210 file (.PBB), both read only.
// Readers check the whole file before they touch the table; on an error the table is unchanged.
#include "SampleTable.h"
#include "TableRead.h"
#include <QByteArray>
#include <QStringList>

namespace orva {

TableRead readBetFile(const QByteArray &bytes, SampleTable &table);   // method 5
TableRead readPbbFile(const QByteArray &bytes, SampleTable &table);   // method 7
TableRead readAbmFile(const QByteArray &bytes, SampleTable &table);   // method 8

// Writes the table (2N + 1 rows below the header, N = (rows - 1) / 2) into 'bytes', the old
// file's bytes (empty for a new file): bytes the format never writes keep their values and a
// longer old file keeps its surplus. A cell whose value its field cannot hold (a sample number
// beyond 16 bits or with letters, a time beyond 32 bits) leaves 0 in the field; everything else
// is written. Returns those cells, "<row label>, <header>: <text>", in table order.
QStringList writeAbmFields(QByteArray &bytes, const SampleTable &table, int startPlanchet, const QString &stamp);

} // namespace orva
