#pragma once

#include <QString>

#include <memory>

class QLockFile;

// The one lock of a declaration ("N.TST.lock" beside its files). Every program that writes a
// declaration holds it while it writes, the entry form for as long as it is open. A lock left
// by a process that no longer runs is taken over.
class DeclarationLock
{
public:
    explicit DeclarationLock(const QString &headerPath);
    ~DeclarationLock();
    DeclarationLock(const DeclarationLock &) = delete;
    DeclarationLock &operator=(const DeclarationLock &) = delete;

    // Waits at most timeoutMs for the lock. False when another program holds it; holderText()
    // then says who, in Persian.
    bool tryLock(int timeoutMs = 500);
    void unlock();
    bool isLocked() const;
    QString holderText() const { return m_holder; }

    static QString lockPathOf(const QString &headerPath);

private:
    QString describeHolder() const;

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QString m_holder;
};
