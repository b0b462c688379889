/*
 * Checks a set of communication settings against the schema, either as given or after loading them
 * from a file. Check_ParGen walks the Checks table in order and stops at the first refused number.
 * Each entry looks up its setting, skips the test when the setting's enabling flag is clear,
 * converts the text and compares it with the range. Check_ParGen_File loads the file first and
 * then hands the values to Check_ParGen.
 */
#include "comm_settings/ParGen_Check.h"

#include "common/Comon_State.h"
#include "texts/Text_Table.h"

using namespace UComon;
using namespace Texts;

namespace Comm_Settings {

namespace {

// The text-table line of each number's refusal, in the order the checks run (the
// file order); ranges and conditions are the schema's.
struct TCheck {
    ParGen_Id id;
    int line;
};

// Each entry's text line must match TFParGen::Field_Of_Line, which maps the twelve lines of the
// byte entries onto Byte_Boxes in this same order.
const TCheck Checks[] = {
    {ParGen_Id::MTCPs_IP1, 411},  {ParGen_Id::MTCPs_IP2, 412},         {ParGen_Id::MTCPs_IP3, 413},
    {ParGen_Id::MTCPs_IP4, 414},  {ParGen_Id::MTCPs_SUB1, 415},        {ParGen_Id::MTCPs_SUB2, 416},
    {ParGen_Id::MTCPs_SUB3, 417}, {ParGen_Id::MTCPs_SUB4, 418},        {ParGen_Id::MTCPs_GAT1, 419},
    {ParGen_Id::MTCPs_GAT2, 420}, {ParGen_Id::MTCPs_GAT3, 421},        {ParGen_Id::MTCPs_GAT4, 422},
    {ParGen_Id::MTCPs_PORT, 423}, {ParGen_Id::DALI_CONSOLE_PORT, 466}, {ParGen_Id::DALI_TIMEOUT, 557},
};

} // namespace

Check_Result Check_ParGen(const TParGen& values) {
    for (const TCheck& c : Checks) {
        const ParGen_Setting& s = ParGen_Setting_Of(c.id);
        // The flag is read through the member pointer of the field table. With MTCPs_EN_GAT clear,
        // the four gateway bytes pass whatever they hold, even an empty text.
        if (s.checked_while != ParGen_Id::None && !(values.*ParGen_Fields()[size_t(s.checked_while)].flag))
            continue;
        // A text that does not convert gives -1, which lies below every minimum here (0). So "abc"
        // or "" in E_IP1 is refused like an out-of-range number.
        const int v = Str_To_Int_Def(values.*ParGen_Fields()[size_t(c.id)].text, -1);
        // Example: MTCPs_PORT "70000" is above max 65535, so the loop returns that entry's text
        // line.
        if (v >= s.min && v <= s.max && !(s.not_reserved_port && v == Reserved_Port))
            continue;
        return {c.line, Default_Text(c.line), {}};
    }
    return {};
}

Check_Result Check_ParGen_File(const QString& path) {
    TParGen values;
    const File_Problem problem = Load_ParGen(path, values);
    // A missing file is not a failure. The values left by Load_ParGen are checked like any others,
    // while any other load problem ends the check before a value is looked at.
    if (!problem.Ok() && !problem.missing)
        return Failed_Check(As_Not_Loaded(problem));
    return Check_ParGen(values);
}

} // namespace Comm_Settings
