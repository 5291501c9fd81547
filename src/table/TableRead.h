#pragma once
// What a reader of a result file hands back besides the cells it wrote into the table.
// A file with nothing usable is an error, and the table is exactly as it was; a damaged file
// whose rows are partly intact loads those rows and says in 'warning' what is missing.
#include <QString>

namespace orva {

struct TableRead {
    QString error;            // empty when the file was read
    QString warning;          // a damaged file read in part: what is missing
    int planchetCount = 0;    // PlanchetCount after the read
    int startPlanchet = 1;    // StartPlanchet after the read
    QString stamp;            // TableStamp after the read
    QString correctionFile;   // newer .BET files only: name of the mass-correction file
    bool ok() const { return error.isEmpty(); }
    static TableRead failed(const QString &why)
    {
        TableRead r;
        r.error = why;
        return r;
    }
};

} // namespace orva
