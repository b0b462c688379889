/*
 * Reads DALI_Access.xml into the device grid and DALI2_Access.xml into the function and rule
 * grids, and writes those grids back as indented XML. Each loader first resets its grids to their
 * initial values, then calls Load, which treats a missing file as no problem and turns other
 * failures into a Load_Problem through Problem. When the file cannot be loaded or its root is
 * wrong, the grids keep the reset values. Each writer wraps its elements in Start and Finish and
 * passes cell text through Xml_Safe, and the Save functions hand the finished bytes to
 * Save_File_Atomic.
 */
#include "dali/DALI_Files.h"

#include "common/Comon_State.h"
#include "common/Xml_File.h"
#include "dali/DALI_Tables.h"

#include <QDomDocument>
#include <QHash>
#include <QXmlStreamWriter>

using UComon::Cell_Grid;

namespace DALI {

namespace {

Load_Problem Problem(Load_Problem::Kind kind, Load_Problem::File file, const QString& path, int line,
                     UComon::File_Reason reason = {}) {
    Load_Problem p;
    // Assigning through the base reference fills only the File_Problem part of p, so kind and file
    // must be set after it.
    static_cast<UComon::File_Problem&>(p) = UComon::Make_Problem(line, path, std::move(reason));
    p.kind = kind;
    p.file = file;
    return p;
}

// Loads a file; a missing one gives no problem and false in `loaded`.
Load_Problem Load(Load_Problem::File file, const QString& path, qint64 max_size, QDomDocument& doc,
                  bool& loaded) {
    const UComon::File_Problem problem = UComon::Load_Xml_File(path, doc, max_size);
    loaded = problem.Ok();
    // A missing file returns an empty problem with `loaded` false, so the caller stops there and
    // its grids keep their reset values without any message.
    if (problem.Ok() || problem.missing)
        return {};
    // Only File_Not_Xml_Line counts as Not_Well_Formed; any other failure to load is Unreadable.
    // The line and reason shown come from As_Not_Loaded, not from the raw problem.
    const auto kind =
        problem.line == UComon::File_Not_Xml_Line ? Load_Problem::Not_Well_Formed : Load_Problem::Unreadable;
    const UComon::File_Problem shown = UComon::As_Not_Loaded(problem);
    return Problem(kind, file, path, shown.line, shown.reason);
}

// Returns the writer so that the caller can start the root element in the same expression.
QXmlStreamWriter& Start(QXmlStreamWriter& w) {
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    return w;
}

// Closes only the root, so every inner element must already be closed. The version comment comes
// after the root, inside the document.
void Finish(QXmlStreamWriter& w) {
    w.writeEndElement(); // the root
    w.writeComment(UComon::Version_Comment());
    w.writeEndDocument();
}

// Only reports whether the grid already has the shape; callers re-initialise the grid when it does
// not.
bool Ensure_Shape(Cell_Grid& g, int cols, int rows) { return g.Cols() == cols && g.Rows() == rows; }

} // namespace

QString Load_Problem::Message(const std::function<QString(int)>& line_text) const {
    QString text = Text(line_text);
    // Only errors get the line telling what OK does, and the file kind picks which line that is;
    // None and Too_Many_Rows do not get it.
    if (Is_Error())
        text += QLatin1Char('\n') +
                line_text(file == Devices ? Device_File_Replaced_Line : DALI2_File_Replaced_Line);
    return text;
}

QString Load_Problem::Cli_Message(const std::function<QString(int)>& line_text) const {
    // The copy keeps only the File_Problem part, with its line swapped for Cli_Line, so
    // Too_Many_Rows prints 2577 instead of 2567.
    UComon::File_Problem cli = *this;
    cli.line = Cli_Line();
    return cli.One_Line(line_text);
}

QString Xml_Safe(const QString& text) { return UComon::Xml_Holdable_Text(text); }

QStringList Device_Option_Names() {
    // The written elements after the Enable one, without the "_" that joins them.
    QStringList names;
    for (const Device_Element_Info& e : Device_Elements)
        if (e.written && e.id != Device_Element::Enable)
            names << QString::fromLatin1(e.suffix).mid(1);
    return names;
}

QString Device_Flag_Text(const QString& cell) {
    // Worked example: " y " trims to "y" and upper-cases to "Y", giving Element_Flag_Set, while
    // "yes" gives Element_Flag_Clear.
    return QLatin1String(UComon::Trim(cell).toUpper() == QLatin1String(Attribute_Yes) ? Element_Flag_Set
                                                                                      : Element_Flag_Clear);
}

Load_Problem Load_DALI_Devices(const QString& path, Cell_Grid& devices) {
    if (!Ensure_Shape(devices, Device_Cols, Device_Count + 1))
        Init_Device_Grid(devices);
    // Row 0 is the header row, so device n is grid row n + 1.
    for (int r = 1; r <= Device_Count; ++r) {
        devices.Set_Checked(DC_Enable, r, false);
        devices.Set_Text(DC_Address, r, QString());
        devices.Set_Text(DC_Dimming_Mode, r, Dimming_Modes()[Dimming_Normal]);
        devices.Set_Checked(DC_Min_Max, r, false);
        devices.Set_Text(DC_Recall, r, Recall_Levels()[Recall_None]);
    }

    QDomDocument doc;
    bool loaded;
    Load_Problem problem = Load(Load_Problem::Devices, path, UComon::Max_DALI_Access_File_Size, doc, loaded);
    if (!loaded)
        return problem;
    const QDomElement root = UComon::Root_Element(doc);
    if (root.tagName() != QLatin1String(Device_Root_Name))
        return Problem(Load_Problem::Wrong_Root, Load_Problem::Devices, path, Not_Device_File_Line);

    // The first element of each name counts; their order does not matter.
    QHash<QString, QString> values;
    values.reserve(4 * Device_Count);
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString name = e.tagName();
        if (!values.contains(name))
            values.insert(name, e.text());
    }
    const QLatin1String one(Element_Flag_Set);
    for (int n = 0; n < Device_Count; ++n) {
        const int r = n + 1;
        // A missing Enable element looks up an empty string, which is not the set flag, so the box
        // stays cleared. Missing Min-Max and Recall elements keep their reset values.
        devices.Set_Checked(DC_Enable, r,
                            values.value(Device_Element_Name(n, Device_Element::Enable)) == one);
        const auto min_max = values.constFind(Device_Element_Name(n, Device_Element::Min_Max_Value));
        if (min_max != values.constEnd())
            devices.Set_Checked(DC_Min_Max, r, *min_max == one);
        const auto recall = values.constFind(Device_Element_Name(n, Device_Element::Recall_Level));
        if (recall != values.constEnd())
            devices.Set_Text(DC_Recall, r, Check_ReCall_Level(*recall));
    }
    return {};
}

QByteArray DALI_Devices_Bytes(const Cell_Grid& devices) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    Start(w).writeStartElement(QLatin1String(Device_Root_Name));
    auto flag = [&](int col, int r) { return Device_Flag_Text(devices.Text(col, r)); };
    // The check against Rows() stops early when the grid has fewer than Device_Count + 1 rows.
    for (int r = 1; r <= Device_Count && r < devices.Rows(); ++r) {
        const int n = r - 1;
        // In the order of Device_Elements.
        w.writeTextElement(Device_Element_Name(n, Device_Element::Enable), flag(DC_Enable, r));
        w.writeTextElement(Device_Element_Name(n, Device_Element::Min_Max_Value), flag(DC_Min_Max, r));
        w.writeTextElement(Device_Element_Name(n, Device_Element::Recall_Level),
                           Xml_Safe(devices.Text(DC_Recall, r)));
    }
    Finish(w);
    return bytes;
}

// The result is Save_File_Atomic's; `problem` is passed through unchanged.
bool Save_DALI_Devices(const QString& path, const Cell_Grid& devices, UComon::File_Problem* problem) {
    return UComon::Save_File_Atomic(path, DALI_Devices_Bytes(devices), problem);
}

Load_Problem Load_DALI2_Rules(const QString& path, Cell_Grid& functions, Cell_Grid& rules) {
    if (!Ensure_Shape(rules, Rule_Cols, Rule_Count + 1))
        Init_Rule_Grid(rules);
    if (!Ensure_Shape(functions, Function_Cols, Function_Count + 1))
        Init_Function_Grid(functions);
    // Every rule cell from RC_DevSen on is emptied and made editable, and every Enable box is
    // checked and made editable, so nothing from an earlier load remains.
    for (int r = 1; r <= Rule_Count; ++r) {
        rules.Set_Text(RC_Number, r, QString::number(r));
        rules.Set_Checked(RC_Enable, r, true);
        rules.Set_Read_Only(RC_Enable, r, false);
        for (int c = RC_DevSen; c < Rule_Cols; ++c) {
            rules.Set_Text(c, r, QString());
            rules.Set_Read_Only(c, r, false);
        }
    }
    for (int k = 1; k <= Function_Count; ++k) {
        functions.Set_Text(FC_Number, k, QString::number(k));
        for (int c = FC_Function; c < Function_Cols; ++c)
            functions.Set_Text(c, k, QString());
    }

    QDomDocument doc;
    bool loaded;
    Load_Problem problem = Load(Load_Problem::DALI2, path, UComon::Max_DALI2_Access_File_Size, doc, loaded);
    if (!loaded)
        return problem;

    QDomElement root;
    // The root is looked up by name among the document's top-level nodes rather than taken as the
    // first element.
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.nodeName() == QLatin1String(DALI2_Root_Name)) {
            root = n.toElement();
            break;
        }
    if (root.isNull())
        return Problem(Load_Problem::Wrong_Root, Load_Problem::DALI2, path, Not_DALI2_File_Line);
    // A missing list is an empty one, as the image compiler reads it.
    const QDomElement function_list = root.firstChildElement(QLatin1String(Function_List_Name));
    const QDomElement rule_list = root.firstChildElement(QLatin1String(Rule_List_Name));

    // Counts the surplus elements of both lists together; the rows that fit are still loaded.
    int left_out = 0;
    // The i-th element of a list is table row i + 1 (comments do not count).
    int k = 1;
    for (QDomElement e = function_list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++k) {
        if (k > Function_Count) {
            ++left_out;
            continue;
        }
        for (int c = FC_Function; c < Function_Cols; ++c) {
            // Function columns map to Function_Attributes in order from FC_Function. A missing
            // attribute takes its window_default.
            const Attribute& a = Function_Attributes[c - FC_Function];
            functions.Set_Text(c, k, e.attribute(QLatin1String(a.name), QLatin1String(a.window_default)));
        }
    }
    int r = 1;
    for (QDomElement e = rule_list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++r) {
        if (r > Rule_Count) {
            ++left_out;
            continue;
        }
        // Only "N" clears the box (a missing attribute gives its default, which is "Y").
        const Attribute& enable = Rule_Attributes[RA_Enable];
        rules.Set_Checked(RC_Enable, r,
                          e.attribute(QLatin1String(enable.name), QLatin1String(enable.window_default)) !=
                              QLatin1String(Attribute_No));
        for (int c = RC_DevSen; c < Rule_Cols; ++c) {
            // Column RC_DevSen maps to the attribute after RA_Enable's slot, because the offset is
            // taken from RC_Enable.
            const Attribute& a = Rule_Attributes[c - RC_Enable];
            rules.Set_Text(c, r, e.attribute(QLatin1String(a.name), QLatin1String(a.window_default)));
        }
    }
    // Returned only after both tables are filled, so the window keeps the loaded rows. numbers[0]
    // is what Left_Out reads.
    if (left_out > 0) {
        Load_Problem p = Problem(Load_Problem::Too_Many_Rows, Load_Problem::DALI2, path, Too_Many_Rows_Line);
        p.numbers = {left_out};
        return p;
    }
    return {};
}

QByteArray DALI2_Rules_Bytes(const Cell_Grid& functions, const Cell_Grid& rules) {
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    Start(w).writeStartElement(QLatin1String(DALI2_Root_Name));

    w.writeStartElement(QLatin1String(Function_List_Name));
    // Used_Rows decides the count, capped at the table size; rows 1 through that count are all
    // written as they stand.
    const int used_functions = qMin(functions.Used_Rows(FC_Function), Function_Count);
    for (int k = 1; k <= used_functions; ++k) {
        w.writeStartElement(QLatin1String(Row_Element_Name));
        for (int c = FC_Function; c < Function_Cols; ++c)
            w.writeAttribute(QLatin1String(Function_Attributes[c - FC_Function].name),
                             Xml_Safe(functions.Text(c, k)));
        w.writeEndElement();
    }
    w.writeEndElement();

    w.writeStartElement(QLatin1String(Rule_List_Name));
    const int used_rules = qMin(rules.Used_Rows(RC_DevSen), Rule_Count);
    for (int r = 1; r <= used_rules; ++r) {
        w.writeStartElement(QLatin1String(Row_Element_Name));
        // Enable is written from the checkbox as Attribute_Yes or Attribute_No, never from cell
        // text, and it always comes before the other attributes.
        w.writeAttribute(QLatin1String(Rule_Attributes[RA_Enable].name),
                         QLatin1String(rules.Checked(RC_Enable, r) ? Attribute_Yes : Attribute_No));
        for (int c = RC_DevSen; c < Rule_Cols; ++c)
            w.writeAttribute(QLatin1String(Rule_Attributes[c - RC_Enable].name), Xml_Safe(rules.Text(c, r)));
        w.writeEndElement();
    }
    w.writeEndElement();

    // Finish closes only the root, so the rule list must be closed before it.
    Finish(w);
    return bytes;
}

bool Save_DALI2_Rules(const QString& path, const Cell_Grid& functions, const Cell_Grid& rules,
                      UComon::File_Problem* problem) {
    return UComon::Save_File_Atomic(path, DALI2_Rules_Bytes(functions, rules), problem);
}

} // namespace DALI
