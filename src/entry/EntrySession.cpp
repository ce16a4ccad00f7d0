/*
 * Holds one open declaration's datasets, paths, computation state, table-3 chain and files, and
 * keeps the shown row's choices in step with the current record of qOwnerInfo. loadRowChoices
 * resets every choice and reads the whole row, while refreshRowChoices rereads only the flagged
 * fields and keeps a choice whose field is null. Members are built in declaration order, so
 * m_computation exists before the chain takes a reference to it.
 */
#include "entry/EntrySession.h"

#include "data/TdmTaxreturn.h"
#include "entry/EntryFiles.h"
#include "entry/Table3Chain.h"

#include <algorithm>
#include <cmath>

EntrySession::EntrySession(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, DeclarationPaths paths)
    : m_dm(dm)
    , m_client(client)
    , m_paths(std::move(paths))
    , m_chain(std::make_unique<Table3Chain>(dm, m_computation))
    , m_files(std::make_unique<EntryFiles>(*this))
{
}

EntrySession::~EntrySession() = default;

bool EntrySession::isSent() const
{
    const TClientDataSet &e = m_dm.qEstate;
    // Sent means the current record has a non-empty TraceCode; an inactive dataset counts as not
    // sent.
    return e.active() && !e.isNull(u"TraceCode") && !e.asString(u"TraceCode").isEmpty();
}

void EntrySession::refreshRowChoices(RowChoiceFields fields)
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    // A choice is replaced only when its flag is asked for and the field holds a value; a null
    // field keeps the earlier choice.
    const auto stored = [&](RowChoiceField f, QStringView field) { return fields.testFlag(f) && !o.isNull(field); };
    if (stored(RowChoiceField::Rent, u"IRentType"))
        m_row.rentType = qint16(o.asInteger(u"IRentType"));
    if (stored(RowChoiceField::Contract, u"OwnerContractType"))
        m_row.contractType = qint16(o.asInteger(u"OwnerContractType"));
    if (stored(RowChoiceField::Use, u"OwnerStateUseType"))
        m_row.useType = qint16(o.asInteger(u"OwnerStateUseType"));
    // Whole square metres, halves to even.
    if (stored(RowChoiceField::Area, u"OwnerStateArea"))
        m_row.area = qint16(std::clamp<double>(std::nearbyint(o.asFloat(u"OwnerStateArea")), -32768, 32767));
    if (stored(RowChoiceField::City, u"OwnerCityCode"))
        m_row.cityCode = qint16(o.asInteger(u"OwnerCityCode"));
}

void EntrySession::loadRowChoices()
{
    const TClientDataSet &o = m_dm.qOwnerInfo;
    const auto code = [&](QStringView field) { return o.isNull(field) ? qint16(-1) : qint16(o.asInteger(field)); };
    m_row.rentType = code(u"IRentType");
    m_row.contractType = code(u"OwnerContractType");
    m_row.useType = code(u"OwnerStateUseType");
    m_row.relicAnswer = code(u"FieldTempInt3");
    // Area and city start at 0 before the refresh, so a row that leaves them null shows 0 and not
    // the previous row's values.
    m_row.area = 0;
    m_row.cityCode = 0;
    refreshRowChoices(RowChoiceField::Area | RowChoiceField::City);
}
