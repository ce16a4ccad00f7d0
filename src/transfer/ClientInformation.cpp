/*
 * Builds the client-information text by replacing each <NAME> placeholder of a fixed template with
 * its single-quoted value, and reads such text back into pairs. fill finds every placeholder in
 * the untouched template first, then sorts the finds by position and copies template text and
 * quoted values in one pass, so inserted values are never searched. parse is a small scanner that
 * accepts only NAME='value'; pairs and undoes the quote doubling that fill applies.
 */
#include "transfer/ClientInformation.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// This order only decides which placeholders fill looks for; the output follows template order
// because fill sorts its finds by position (CLIENTFILESIZE is eleventh here but second in the
// template).
const QStringList &ClientInformation::placeholderOrder()
{
    static const QStringList order {
        u"CLIENTVERSION"_s,
        u"CLIENTIPADDRESS"_s,
        u"ENCRYPTEDDATASIZE"_s,
        u"EXPORTEDKEYSIZE"_s,
        u"MACADDRESS"_s,
        u"OSVERSION"_s,
        u"USERNAME"_s,
        u"DOMAINNAME"_s,
        u"COMPUTERNAME"_s,
        u"VOLUMESERIALNUMBER"_s,
        u"CLIENTFILESIZE"_s,
        u"VMCODE"_s,
        u"PHYSICALSERIALNO"_s,
        u"PRICE"_s,
        u"PREPAYMENT"_s,
        u"PAYMENTSTRING"_s,
        u"CELLPHONE"_s,
        u"BRANCHCODE"_s,
        u"POSTALCODE"_s,
        u"OFFICE"_s,
        u"PAYMENTOFFICE"_s,
        u"TAXTYPE"_s,
        u"ACTSTARTDATE"_s,
        u"ACTENDDATE"_s,
        u"INTERNALID"_s,
    };
    return order;
}

QString ClientInformation::templateText()
{
    return u"CLIENTVERSION=<CLIENTVERSION>;CLIENTFILESIZE=<CLIENTFILESIZE>;CLIENTIPADDRESS=<CLIENTIPADDRESS>;"
           "ENCRYPTEDDATASIZE=<ENCRYPTEDDATASIZE>;EXPORTEDKEYSIZE=<EXPORTEDKEYSIZE>;"
           "MACADDRESS=<MACADDRESS>;OSVERSION=<OSVERSION>;USERNAME=<USERNAME>;DOMAINNAME=<DOMAINNAME>;"
           "COMPUTERNAME=<COMPUTERNAME>;"
           "VOLUMESERIALNUMBER=<VOLUMESERIALNUMBER>;VMCODE=<VMCODE>;PHYSICALSERIALNO=<PHYSICALSERIALNO>;"
           "PRICE=<PRICE>;PREPAYMENT=<PREPAYMENT>;PAYMENTSTRING=<PAYMENTSTRING>;CELLPHONE=<CELLPHONE>;"
           "BRANCHCODE=<BRANCHCODE>;POSTALCODE=<POSTALCODE>;OFFICE=<OFFICE>;PAYMENTOFFICE=<PAYMENTOFFICE>;"
           "TAXTYPE=<TAXTYPE>;ACTSTARTDATE=<ACTSTARTDATE>;ACTENDDATE=<ACTENDDATE>;INTERNALID=<INTERNALID>;"_s;
}

QString ClientInformation::fill(const QMap<QString, QString> &values)
{
    const QString tpl = templateText();
    // Where each placeholder stands in the template, found before any value is inserted.
    struct Slot {
        // Offset of the placeholder's '<' in the template.
        qsizetype at;
        // Length of the whole <NAME> token, used to skip past it when copying.
        qsizetype length;
        QString name;
    };
    QList<Slot> slots;
    for (const QString &name : placeholderOrder()) {
        const QString token = u'<' + name + u'>';
        // Only DOMAINNAME is searched for repeatedly; every other name is replaced at its first
        // match alone.
        const bool everywhere = name == u"DOMAINNAME";
        qsizetype from = 0;
        for (;;) {
            // Matching ignores letter case, so a lower-case <username> in the template would also
            // become a slot.
            const qsizetype at = tpl.indexOf(token, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            slots.append({at, token.size(), name});
            if (!everywhere)
                break;
            from = at + token.size();
        }
    }
    // Puts the slots in template order so the copy loop below walks the template once from left to
    // right.
    std::sort(slots.begin(), slots.end(), [](const Slot &a, const Slot &b) { return a.at < b.at; });
    QString out;
    qsizetype pos = 0;
    for (const Slot &s : slots) {
        out += QStringView(tpl).mid(pos, s.at - pos);
        QString v = values.value(s.name);
        // Example: USERNAME with the value a'b gives USERNAME='a''b'; and a name absent from
        // values gives USERNAME='';.
        v.replace(u'\'', u"''"_s);
        out += u'\'' + v + u'\'';
        pos = s.at + s.length;
    }
    // Copies the template's tail after the last placeholder, here its final ';'.
    out += QStringView(tpl).mid(pos);
    return out;
}

std::optional<QList<QPair<QString, QString>>> ClientInformation::parse(const QString &text, QString *error)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Names are ASCII capital letters only, so a name with digits, an underscore or a space is
    // refused.
    static const QRegularExpression nameRe(u"^[A-Z]+$"_s);
    // An empty text yields an empty list rather than nullopt; each pass consumes one whole
    // NAME='value'; pair.
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0) {
            if (error)
                *error = u"a pair without \"=\" at %1"_s.arg(i);
            return std::nullopt;
        }
        const QString name = text.mid(i, eq - i);
        if (!nameRe.match(name).hasMatch()) {
            if (error)
                *error = u"an invalid name \"%1\""_s.arg(name.left(30));
            return std::nullopt;
        }
        i = eq + 1;
        if (i >= n || text[i] != u'\'') {
            if (error)
                *error = u"the value of %1 is not quoted"_s.arg(name);
            return std::nullopt;
        }
        ++i;
        QString value;
        for (;;) {
            if (i >= n) {
                if (error)
                    *error = u"the value of %1 is not closed"_s.arg(name);
                return std::nullopt;
            }
            if (text[i] == u'\'') {
                // A doubled quote inside the value stands for one quote and a lone quote ends the
                // value; example: A='x''y'; gives the pair A and x'y.
                if (i + 1 < n && text[i + 1] == u'\'') {
                    value += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            value += text[i++];
        }
        // Every pair must end with ';', including the last one in the text.
        if (i >= n || text[i] != u';') {
            if (error)
                *error = u"the value of %1 is not followed by \";\""_s.arg(name);
            return std::nullopt;
        }
        ++i;
        pairs.append({name, value});
    }
    return pairs;
}
