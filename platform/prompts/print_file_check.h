#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class QPrintDialog;

namespace tervolo {

// A link at a file name moved aside for a while, an empty file of our own
// standing in its place, and put back afterwards: whatever opens the name
// meanwhile finds a file that exists and follows no link. Nothing happens
// when the name holds no link.
class LinkStandIn {
public:
    explicit LinkStandIn(const QString &name);
    ~LinkStandIn();
    LinkStandIn(const LinkStandIn &) = delete;
    LinkStandIn &operator=(const LinkStandIn &) = delete;

    // The system's error (errno) when the name holds a link that could not
    // be moved aside; 0 otherwise.
    int error() const { return m_error; }
    bool standing() const { return !m_aside.isEmpty(); }
    // Removes the stand-in and puts the link back; once.
    void restore();

private:
    QByteArray m_name;
    QByteArray m_aside; // the link's name meanwhile; empty when nothing stands in
    // The stand-in, held open so that no other file can come to have its
    // inode: only our own file is removed.
    int m_standIn = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    int m_error = 0;
};

// Qt's print dialog checks a chosen output file before it closes: it opens
// the name to append, following a link there (a dangling one leaves an empty
// file where it points), and removes the name again when it did not exist.
// The print replaces a link at the name rather than write through it, so the
// check must not follow it either: while the check runs, a link at the name
// stands aside (LinkStandIn), and one that cannot is refused with a message
// and the dialog stays open. A Qt whose dialog checks in another way keeps
// its own check.
void keepFileCheckOffLinks(QPrintDialog &dialog);

} // namespace tervolo
