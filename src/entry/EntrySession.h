#pragma once

#include "app/DeclarationFiles.h"
#include "entry/EntryComputationState.h"
#include "entry/EntryHandBack.h"

#include <QFlags>
#include <QString>
#include <QtGlobal>

#include <memory>

class EntryFiles;
class Table3Chain;
class TClientEncryptDecrypt;
class TdmTaxreturn;

// The choices of the property row the form shows, as its rules read them (-1 when none).
struct EntryRowChoices {
    qint16 rentType = -1;
    qint16 contractType = -1;
    qint16 useType = -1;
    qint16 area = 0;
    qint16 cityCode = 0;
    qint16 relicAnswer = -1;
};

// The choices of the shown row that can be read again from its stored fields.
enum class RowChoiceField { Rent = 0x1, Contract = 0x2, Use = 0x4, Area = 0x8, City = 0x10 };
Q_DECLARE_FLAGS(RowChoiceFields, RowChoiceField)
Q_DECLARE_OPERATORS_FOR_FLAGS(RowChoiceFields)

// One open declaration in the entry form: its files and their lock, the datasets and the client that reads and
// writes them, the computation state and the table-3 chain over them, the choices of the shown
// row and what the form hands back. Made by whoever opens the form, for one opening, and read
// after the form has closed.
class EntrySession
{
public:
    EntrySession(TdmTaxreturn &dm, const TClientEncryptDecrypt &client, DeclarationPaths paths);
    ~EntrySession();
    EntrySession(const EntrySession &) = delete;
    EntrySession &operator=(const EntrySession &) = delete;

    TdmTaxreturn &dm() const { return m_dm; }
    const TClientEncryptDecrypt &client() const { return m_client; }
    const DeclarationPaths &paths() const { return m_paths; }
    // The declaration carries a trace code: it was sent and is read-only.
    bool isSent() const;

    // The declaration's files under its lock, as the form reads and writes them.
    EntryFiles &files() const { return *m_files; }
    EntryComputationState &computation() { return m_computation; }
    Table3Chain &chain() { return *m_chain; }
    EntryRowChoices &row() { return m_row; }
    // The declaration's rent kind as section A answers it (1 to 3, 0 unanswered): the property
    // rows offer the rent types it allows.
    qint16 &declarationRentType() { return m_declarationRentType; }
    // The given choices as the current row of qOwnerInfo stores them; a choice the row leaves
    // empty stays as it is.
    void refreshRowChoices(RowChoiceFields fields);
    // Every choice from the current row: a row being shown brings all of its own state, and
    // what it leaves unanswered is "none", not the previous row's choice.
    void loadRowChoices();

    const EntryHandBack &handBack() const { return m_handBack; }
    void setHandBack(EntryHandBack handBack) { m_handBack = std::move(handBack); }

private:
    TdmTaxreturn &m_dm;
    const TClientEncryptDecrypt &m_client;
    DeclarationPaths m_paths;
    EntryComputationState m_computation;
    std::unique_ptr<Table3Chain> m_chain;
    std::unique_ptr<EntryFiles> m_files;
    EntryRowChoices m_row;
    qint16 m_declarationRentType = 0;
    EntryHandBack m_handBack;
};
