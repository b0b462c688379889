// Feeds arbitrary bytes as a CSV file to the import of each DALI table; a file that
// is taken in must come back unchanged from its export.
#include "dali/DALI_Csv.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (DALI::Csv_Table table :
         {DALI::Csv_Table::Devices, DALI::Csv_Table::Functions, DALI::Csv_Table::Rules}) {
        UComon::Cell_Grid cells, again;
        if (table == DALI::Csv_Table::Devices)
            DALI::Init_Device_Grid(cells);
        else if (table == DALI::Csv_Table::Functions)
            DALI::Init_Function_Grid(cells);
        else
            DALI::Init_Rule_Grid(cells);
        again = cells;
        if (!DALI::Import_Csv(table, bytes, cells).Ok())
            continue;
        if (!DALI::Import_Csv(table, DALI::Export_Csv(table, cells), again).Ok())
            __builtin_trap();
        if (DALI::Export_Csv(table, again) != DALI::Export_Csv(table, cells))
            __builtin_trap();
    }
    return 0;
}
