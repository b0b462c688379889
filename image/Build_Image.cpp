#include "image/Build_Image.h"

#include "comm_settings/ParGen_Schema.h"
#include "common/Comon_State.h"
#include "common/Decimal_Number.h"
#include "common/Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <string>

namespace USaveBincc {

using Comm_Settings::Image_Gateway_Off;
using Comm_Settings::ParGen_Flag_Clear;
using Comm_Settings::ParGen_Flag_Set;
using Comm_Settings::ParGen_Id;
using Comm_Settings::ParGen_Setting_Of;
using UComon::Str_To_Int_Def;

Config_Image Image;
Bank_Buffers Image_Buffers;

Project_Files Project_Files::In(const QString& dir) {
    return {UComon::Join_Path(dir, QLatin1String(Comm_Settings::ParGen_File_Name)),
            UComon::Join_Path(dir, QLatin1String(DALI::Device_File_Name)),
            UComon::Join_Path(dir, QLatin1String(DALI::DALI2_File_Name))};
}

namespace {

using UComon::File_Not_Read_Line;
using UComon::File_Not_Saved_Line;
using UComon::File_Not_Xml_Line;
using UComon::File_Reason;
using UComon::Own_Reason;

bool Fail(File_Problem* error, int line, const QString& file, File_Reason reason = {}, int count = 0) {
    if (error) {
        *error = UComon::Make_Problem(line, file, std::move(reason));
        if (line == UComon::Too_Many_Rules_Line || line == UComon::Too_Many_Functions_Line)
            error->numbers = {count};
    }
    return false;
}

bool Fail(File_Problem* error, const File_Problem& problem) {
    if (error)
        *error = problem;
    return false;
}

// Reads a project file whole. A missing file is no error: `present` is false and the
// build takes the defaults of its part. A folder, a dangling link, a link leading out
// of the project folder or a file beyond its size limit cannot be read.
bool Read_Project_File(const QString& path, qint64 max_size, QByteArray& bytes, bool& present,
                       File_Problem* error) {
    const File_Problem problem = UComon::Read_Bounded_File(path, max_size, bytes);
    present = problem.Ok();
    return problem.Ok() || problem.missing || Fail(error, problem);
}

bool Too_Deep(const QXmlStreamReader& x, const QString& path, File_Problem* error) {
    return Fail(
        error, File_Not_Xml_Line, path,
        Own_Reason(UComon::Reason_Too_Deep_Line, {UComon::Max_Xml_Depth, x.lineNumber(), x.columnNumber()}));
}

bool Not_Well_Formed(const QXmlStreamReader& x, const QString& path, File_Problem* error) {
    return Fail(error, File_Not_Xml_Line, path,
                UComon::Given_Reason(QStringLiteral("%1 (line %2, column %3)")
                                         .arg(x.errorString())
                                         .arg(x.lineNumber())
                                         .arg(x.columnNumber())));
}

// Texts of the root's child elements by name, the first one of each name counting;
// the root is the document's first element, whatever its name. The whole document
// is read, so a file that is cut short is refused.
bool Root_Child_Texts(const QByteArray& bytes, const QString& path, QHash<QString, QString>& texts,
                      File_Problem* error) {
    QXmlStreamReader x(bytes);
    x.setNamespaceProcessing(false);
    int depth = 0;
    QString name, text; // of the root's child being read: all the text inside it
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > UComon::Max_Xml_Depth)
                return Too_Deep(x, path, error);
            if (depth == 2) {
                name = x.qualifiedName().toString();
                text.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2 && !texts.contains(name))
                texts.insert(name, text);
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (depth >= 2)
                text += x.text();
            break;
        default:
            break;
        }
    }
    return x.hasError() ? Not_Well_Formed(x, path, error) : true;
}

void Read_Communication(const QHash<QString, QString>& el, Parameter_Block& p) {
    // The program's version, zero-filled.
    constexpr size_t version_length = std::char_traits<char>::length(UComon::Software_Version);
    static_assert(version_length <= std::tuple_size_v<decltype(p.version_text)>);
    p.version_text.fill(0);
    for (size_t i = 0; i < version_length; ++i)
        p.version_text[i] = UComon::Software_Version[i];

    // A missing element and a text that is not an integer both give the fallback.
    auto element = [&el](ParGen_Id id) { return el.constFind(QLatin1String(ParGen_Setting_Of(id).name)); };
    auto number = [&](ParGen_Id id) {
        const int fallback = ParGen_Setting_Of(id).image_fallback;
        const auto it = element(id);
        return it == el.cend() ? fallback : Str_To_Int_Def(*it, fallback);
    };
    auto is = [&](ParGen_Id id, const char* text) {
        const auto it = element(id);
        return it != el.cend() && *it == QLatin1String(text);
    };

    using I = ParGen_Id;
    for (size_t i = 0; i < 4; ++i) {
        p.ip_address[i] = quint8(number(Comm_Settings::ParGen_IP_Bytes[i]));
        p.subnet_mask[i] = quint8(number(Comm_Settings::ParGen_Mask_Bytes[i]));
        p.gateway[i] = quint8(number(Comm_Settings::ParGen_Gateway_Bytes[i]));
    }
    if (element(I::MTCPs_EN_GAT) == el.cend() || is(I::MTCPs_EN_GAT, ParGen_Flag_Clear))
        p.gateway.fill(quint8(Image_Gateway_Off));
    p.mtcp_port = quint16(number(I::MTCPs_PORT));
    if (is(I::Modbus_TCP_Slave_DALI_Map, ParGen_Flag_Set))
        p.option_byte |= Option_Map_DALI_Devices;
    p.console_port = quint16(number(I::DALI_CONSOLE_PORT));
    p.dali_timeout = is(I::DALI_SWITCH_OFF, ParGen_Flag_Set) ? quint32(number(I::DALI_TIMEOUT)) : 0;
    if (is(I::DALI_DISABLE_SCAN, ParGen_Flag_Set))
        p.dali_options |= DALI_Option_Scan_Disabled;
    if (is(I::DALI_ENABLE_DALI_2, ParGen_Flag_Set))
        p.dali_options |= DALI_Option_DALI_2;
}

void Read_Devices(const QHash<QString, QString>& el, std::array<quint16, Device_Words>& devices) {
    using DALI::Device_Element;
    auto text = [&el](int n, Device_Element e) {
        const auto it = el.constFind(DALI::Device_Element_Name(n, e));
        return it == el.cend() ? QString() : *it; // a missing element sets nothing
    };
    auto code = [](const auto& choices, const QString& t) {
        for (const DALI::Code_Name& c : choices)
            if (t == QLatin1String(c.name))
                return quint16(c.code);
        return quint16(0);
    };
    const QLatin1String set(DALI::Element_Flag_Set);
    for (int n = 0; n < DALI::Device_Count; ++n) {
        quint16 w = 0;
        if (text(n, Device_Element::Enable) == set)
            w |= Device_Enabled;
        w |= code(DALI::Dimming_Mode_Choices, text(n, Device_Element::Dimming_Mode));
        if (text(n, Device_Element::Min_Max_Value) == set)
            w |= Device_Min_Max_Value;
        w |= code(DALI::Recall_Level_Choices, text(n, Device_Element::Recall_Level));
        devices[size_t(n)] = w;
    }
}

// The DALI-2 file, read in one pass: its rows are compiled as they come.
class Dali2_Reader {
public:
    explicit Dali2_Reader(Config_Image& image)
        : image_(image), separator_(UComon::Read_Decimal_Separator()) {}

    // False when the file is not well-formed or holds more than the tables take.
    bool Read(const QByteArray& bytes, const QString& path, File_Problem* error) {
        QXmlStreamReader x(bytes);
        x.setNamespaceProcessing(false);
        int depth = 0;
        bool in_root = false, rules_seen = false, functions_seen = false;
        enum { None, Rules, Functions } list = None;
        while (!x.atEnd()) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (++depth > UComon::Max_Xml_Depth)
                    return Too_Deep(x, path, error);
                const QStringView name = x.qualifiedName();
                if (depth == 1) {
                    in_root = name == QLatin1String(DALI::DALI2_Root_Name);
                } else if (depth == 2 && in_root) {
                    // The first list of each name counts; a file without one has an empty list there.
                    list = None;
                    if (name == QLatin1String(DALI::Rule_List_Name) && !rules_seen) {
                        rules_seen = true;
                        list = Rules;
                    } else if (name == QLatin1String(DALI::Function_List_Name) && !functions_seen) {
                        functions_seen = true;
                        list = Functions;
                    }
                } else if (depth == 3 && list == Rules) {
                    Rule(x.attributes());
                } else if (depth == 3 && list == Functions) {
                    Function(x.attributes());
                }
            } else if (t == QXmlStreamReader::EndElement) {
                if (depth == 2)
                    list = None;
                --depth;
            }
        }
        if (x.hasError())
            return Not_Well_Formed(x, path, error);
        if (enabled_ > Rule_Entries)
            return Fail(error, UComon::Too_Many_Rules_Line, path, {}, enabled_);
        if (functions_ > Function_Entries - 1)
            return Fail(error, UComon::Too_Many_Functions_Line, path, {}, functions_);
        image_.parameters.rule_count = quint32(enabled_);
        image_.parameters.position_count = highest_plus_one_ > 0 ? quint32(highest_plus_one_) : 0;
        return true;
    }

private:
    // A missing attribute reads as an empty text, which gives each field its fallback.
    static QString Text(const QXmlStreamAttributes& a, const DALI::Attribute& attribute) {
        return a.value(QLatin1String(attribute.name)).toString();
    }
    static int Int(const QXmlStreamAttributes& a, const DALI::Attribute& attribute) {
        return Str_To_Int_Def(Text(a, attribute), attribute.image_fallback);
    }
    static const DALI::Attribute& R(DALI::Rule_Attribute_Index i) { return DALI::Rule_Attributes[i]; }
    static const DALI::Attribute& F(DALI::Function_Attribute_Index i) { return DALI::Function_Attributes[i]; }

    // Only an enabled rule takes an entry: the next free one.
    void Rule(const QXmlStreamAttributes& a) {
        using namespace DALI;
        if (Text(a, R(RA_Enable)) != QLatin1String(Attribute_Yes))
            return;
        if (enabled_++ >= Rule_Entries)
            return; // counted for the message, never written past the table
        Rule_Entry& r = image_.rules[size_t(enabled_ - 1)];
        r.sensor = Text(a, R(RA_DeviceSensor)) == QLatin1String(Dev_Sen_Choices[Dev_Sen_Sensor].name)
                       ? Dev_Sen_Choices[Dev_Sen_Sensor].code
                       : Dev_Sen_Choices[Dev_Sen_Device].code;
        r.type = Type_Code(Text(a, R(RA_Type)), r.sensor != 0);
        r.channel = Int(a, R(RA_ChannelNumber));
        r.instance = Int(a, R(RA_Instance));
        r.event = Event_Code(Text(a, Rule_Event_Attribute));
        r.time_send = quint32(Int(a, R(RA_TimeSend)));
        r.time_out = quint32(Int(a, R(RA_TimeOut)));
        int position = 0;
        if (UComon::Try_Str_To_Int(Text(a, R(RA_Position)), position) && position >= 0) {
            r.position = quint16(position);
            if (qint64(r.position) + 1 > highest_plus_one_)
                highest_plus_one_ = qint64(r.position) + 1;
        } else {
            r.position =
                quint16(R(RA_Position).image_fallback); // no position, or one below zero: does not count
        }
        r.two_byte = (r.sensor && Int(a, R(RA_NumBytes)) == Two_Bytes) ? 1 : 0;
        r.command = quint8(Int(a, R(RA_Command)));
        r.function = quint32(Rule_Function_Number(Text(a, R(RA_Function))));
    }

    // The k-th function row fills entry k; entry 0 stays the null function.
    void Function(const QXmlStreamAttributes& a) {
        using namespace DALI;
        if (++functions_ >= Function_Entries)
            return; // counted for the message
        Function_Entry& f = image_.functions[size_t(functions_)];
        f.function = quint8(Function_Code(Text(a, F(FA_Function))));
        f.condition = quint8(Condition_Code(Text(a, F(FA_Condition))));
        f.value = Function_Value(Text(a, F(FA_Value)), separator_); // missing: its fallback
        f.channel = quint8(Channel_Code(Text(a, F(FA_Channel))));
        f.brightness = quint8(Int(a, F(FA_Val)));
        f.next_function = quint8(Int(a, F(FA_Next_Function)));
    }

    Config_Image& image_;
    QChar separator_;
    int enabled_ = 0;
    int functions_ = 0;
    qint64 highest_plus_one_ = -1; // below zero until a rule has a position
};

bool Fill_Image(const Project_Files& files, Config_Image& image, File_Problem* error) {
    QByteArray bytes;
    bool present = false;
    QHash<QString, QString> texts;
    if (!Read_Project_File(files.par_gen, UComon::Max_ParGen_File_Size, bytes, present, error))
        return false;
    if (present) {
        if (!Root_Child_Texts(bytes, files.par_gen, texts, error))
            return false;
        Read_Communication(texts, image.parameters);
    }

    if (!Read_Project_File(files.dali_access, UComon::Max_DALI_Access_File_Size, bytes, present, error))
        return false;
    if (present) {
        texts.clear();
        if (!Root_Child_Texts(bytes, files.dali_access, texts, error))
            return false;
        Read_Devices(texts, image.devices);
    }

    if (!Read_Project_File(files.dali2_access, UComon::Max_DALI2_Access_File_Size, bytes, present, error))
        return false;
    return !present || Dali2_Reader(image).Read(bytes, files.dali2_access, error);
}

} // namespace

bool Build_Image_From(const Project_Files& files, Config_Image& image, Bank_Buffers& buffers,
                      File_Problem* error) {
    buffers.Clear();
    image.Reset(); // defaults, zero tables, standard addresses
    if (!Fill_Image(files, image, error)) {
        image.Reset(); // nothing of a refused project stays behind
        return false;
    }
    Serialise_Image(image, buffers);
    return true;
}

bool Write_Bank_Files(const QString& project_dir, const Bank_Buffers& buffers, File_Problem* error) {
    const QString bin = Bank_Folder(project_dir);
    static_assert(Bank_File_Count == 3);
    const QString paths[3] = {Bank_File_Path(project_dir, Bank_Standard),
                              Bank_File_Path(project_dir, Bank_ESP32_1),
                              Bank_File_Path(project_dir, Bank_ESP32_2)};
    const QByteArray* data[3] = {&buffers.bank, &buffers.esp32_1, &buffers.esp32_2};
    if (!buffers.Complete())
        return Fail(error, File_Not_Saved_Line, paths[0], Own_Reason(UComon::Reason_Not_Built_Line));

    // Nothing is written through a link leading out of the project (a bank file's link
    // that does so also leads out of the bank file's folder, bin).
    if (UComon::Link_Leads_Out(bin, project_dir))
        return Fail(error, File_Not_Saved_Line, bin, Own_Reason(UComon::Reason_Folder_Link_Out_Line));
    for (const QString& p : paths)
        if (UComon::Link_Leads_Out(p, project_dir))
            return Fail(error, File_Not_Saved_Line, p, Own_Reason(UComon::Reason_Link_Out_Line));
    if (!QFileInfo(bin).isDir()) {
        if (!QFileInfo(project_dir).isDir())
            return Fail(error, File_Not_Saved_Line, paths[0],
                        Own_Reason(UComon::Reason_No_Project_Folder_Line));
        if (!QDir(project_dir).mkdir(QLatin1String(Bank_Folder_Name)))
            return Fail(error, File_Not_Saved_Line, paths[0],
                        Own_Reason(UComon::Reason_Folder_Not_Made_Line, {}, QDir::toNativeSeparators(bin)));
    }

    // All three or none: a failure on any of them leaves the previous set complete.
    QList<UComon::File_Content> set;
    for (int i = 0; i < 3; ++i)
        set.append({paths[i], *data[i]});
    return UComon::Save_Files_Atomic(set, error);
}

bool Build_Image(File_Problem* error) {
    return Build_Image_From({UComon::ParGen_File, UComon::DALI_Access_File, UComon::DALI2_Access_File}, Image,
                            Image_Buffers, error);
}

bool Write_Image_Files(File_Problem* error) {
    return Write_Bank_Files(UComon::Project_Dir, Image_Buffers, error);
}

} // namespace USaveBincc
