/*
 * Provides a small IPP-over-HTTP print server on a Unix socket that libcups can print to, running
 * on a thread of its own. serve() polls a wake pipe, the listening socket and every client
 * connection, and buffers what each client sends. answerOne cuts one whole HTTP request out of
 * that buffer and hands a POST body to answerIpp. answerIpp parses the IPP request, describes the
 * printer or records jobs in m_jobs under m_mutex, and the test thread reads them through jobs().
 * The Queue value decides whether jobs are accepted, refused, or reported from a stopped printer;
 * stop() wakes the thread, joins it and closes every descriptor.
 */
#include "printing/fake_print_server.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace tervolo::test {
namespace {

// IPP's operations, status codes and value tags (RFC 8010, RFC 8011, CUPS).
constexpr int PrintJob = 0x0002;
constexpr int CreateJob = 0x0005;
constexpr int SendDocument = 0x0006;
constexpr int GetPrinterAttributes = 0x000B;
constexpr int CupsGetDefault = 0x4001;
constexpr int CupsGetPrinters = 0x4002;
// The status codes below are the ones this server ever answers with.
constexpr int SuccessfulOk = 0x0000;
constexpr int NotAcceptingJobs = 0x0506;

// Group delimiter tags are all below 0x10 and value tags are above it. parseIpp relies on this
// split to skip the group markers.
constexpr char OperationGroup = 0x01;
constexpr char JobGroup = 0x02;
constexpr char EndOfAttributes = 0x03;
constexpr char PrinterGroup = 0x04;
constexpr char IntegerTag = 0x21;
constexpr char BooleanTag = 0x22;
constexpr char EnumTag = 0x23;
constexpr char TextTag = 0x41;
constexpr char NameTag = 0x42;
constexpr char KeywordTag = 0x44;
constexpr char UriTag = 0x45;
constexpr char CharsetTag = 0x47;
constexpr char LanguageTag = 0x48;
constexpr char MimeTypeTag = 0x49;

// Writes the low 16 bits of the value in big-endian order, as IPP and its length fields require.
void putShort(std::string &out, int value)
{
    out += char((value >> 8) & 0xff);
    out += char(value & 0xff);
}

// Writes the value as two shorts, high half first, giving 4 big-endian bytes.
void putInt(std::string &out, std::int32_t value)
{
    putShort(out, (value >> 16) & 0xffff);
    putShort(out, value & 0xffff);
}

// The IPP wire form of one attribute: the tag, a 2-byte name length, the name, a 2-byte value
// length, then the value. "printer-name" is written with a name length of 12.
void putAttribute(std::string &out, char tag, const std::string &name, const std::string &value)
{
    out += tag;
    putShort(out, int(name.size()));
    out += name;
    putShort(out, int(value.size()));
    out += value;
}

// Integer and enum values are written as 4-byte values.
void putNumber(std::string &out, char tag, const std::string &name, std::int32_t value)
{
    std::string bytes;
    putInt(bytes, value);
    putAttribute(out, tag, name, bytes);
}

// Reads a big-endian short. The caller must already have checked that both bytes are inside the
// string.
int shortAt(const std::string &in, size_t at) { return (std::uint8_t(in[at]) << 8) | std::uint8_t(in[at + 1]); }

std::int32_t intAt(const std::string &in, size_t at)
{
    // The halves are combined as unsigned values so the top bit does not cause sign problems, then
    // the result is cast back to signed.
    return std::int32_t((std::uint32_t(shortAt(in, at)) << 16) | std::uint32_t(shortAt(in, at + 2)));
}

// A request's operation, its attributes by name (the first value of each)
// and the document that follows them.
struct IppRequest {
    int operation = 0;
    // The request id, which is echoed unchanged in the response.
    std::int32_t id = 0;
    // emplace never overwrites a name that is already present, so a repeated name keeps its first
    // value.
    std::map<std::string, std::string> attributes;
    std::string document;
};

// The request header is 8 bytes: the version, the operation, then the request id. At least one
// more tag byte must follow, which is why anything shorter than 9 bytes is rejected. Truncated
// input, or input without an end-of-attributes tag, gives nothing.
std::optional<IppRequest> parseIpp(const std::string &in)
{
    if (in.size() < 9)
        return std::nullopt;
    IppRequest request;
    request.operation = shortAt(in, 2);
    request.id = intAt(in, 4);
    size_t at = 8;
    while (at < in.size()) {
        const char tag = in[at++];
        if (tag == EndOfAttributes) {
            request.document = in.substr(at);
            return request;
        }
        // Skipping only the tag byte is enough, because group delimiters carry no length or value.
        if (std::uint8_t(tag) < 0x10)
            continue; // the start of a group
        if (at + 2 > in.size())
            return std::nullopt;
        const size_t nameLength = size_t(shortAt(in, at));
        // Both the name and the value-length field must fit before either is read.
        if (at + 2 + nameLength + 2 > in.size())
            return std::nullopt;
        const std::string name = in.substr(at + 2, nameLength);
        at += 2 + nameLength;
        const size_t valueLength = size_t(shortAt(in, at));
        if (at + 2 + valueLength > in.size())
            return std::nullopt;
        // An empty name marks an extra value of the previous attribute. Those are dropped, so each
        // name keeps only its first value.
        if (!name.empty())
            request.attributes.emplace(name, in.substr(at + 2, valueLength));
        at += 2 + valueLength;
    }
    // The input ran out before the end-of-attributes tag.
    return std::nullopt;
}

// Header names and the values compared below are matched without regard to case.
std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The body of a chunked message that starts at `at`, and where the message
// ends; nothing while it is not whole.
std::optional<std::pair<std::string, size_t>> chunkedBody(const std::string &in, size_t at)
{
    // Each chunk is a hex size line, the data, then CRLF, and a zero-size chunk ends the body. For
    // example, "5\r\nhello\r\n0\r\n\r\n" gives "hello" and an end just after the last CRLF. Only
    // an empty trailer is expected after the last chunk.
    std::string body;
    for (;;) {
        const size_t lineEnd = in.find("\r\n", at);
        if (lineEnd == std::string::npos)
            return std::nullopt;
        const size_t size = std::stoul(in.substr(at, lineEnd - at), nullptr, 16);
        at = lineEnd + 2;
        if (size == 0) {
            const size_t trailerEnd = in.find("\r\n", at);
            if (trailerEnd == std::string::npos)
                return std::nullopt;
            return std::pair{body, trailerEnd + 2};
        }
        // A chunk is taken only when its data and its closing CRLF have both arrived.
        if (in.size() < at + size + 2)
            return std::nullopt;
        body += in.substr(at, size);
        at += size + 2;
    }
}

// Loops because send() may write only part of the bytes. MSG_NOSIGNAL makes a closed peer return
// an error instead of raising SIGPIPE.
void sendAll(int socket, const std::string &bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // the client went; its connection closes on the next read
        sent += size_t(n);
    }
}

} // namespace

// The socket and the bytes read from it that have not yet formed a whole request.
struct FakePrintServer::Connection {
    int socket = -1;
    std::string input;
    bool continued = false; // "100 Continue" sent for the request in hand
};

// Removes a socket file left from an earlier run, then binds, listens and opens the wake pipe. On
// any failure it records a test failure and returns without starting the thread, so stop() only
// closes what exists.
FakePrintServer::FakePrintServer(const QString &socketPath, std::string printerName, Queue queue)
    : m_socketPath(QFile::encodeName(socketPath).toStdString()), m_printerName(std::move(printerName)), m_queue(queue)
{
    ::unlink(m_socketPath.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero in sun_path. The address was zeroed, so
    // the copy stays terminated.
    if (m_socketPath.size() >= sizeof(address.sun_path)) {
        ADD_FAILURE() << "the socket's path is too long: " << m_socketPath;
        return;
    }
    std::copy(m_socketPath.begin(), m_socketPath.end(), address.sun_path);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || ::listen(m_listener, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "the print server cannot listen at " << m_socketPath << ": " << std::strerror(errno);
        return;
    }
    // The thread starts only after every descriptor it polls is open.
    m_thread = std::thread([this] { serve(); });
}

FakePrintServer::~FakePrintServer() { stop(); }

// One byte on the wake pipe makes serve() leave its loop. The thread is joined before the
// descriptors are closed so it never polls a closed one.
void FakePrintServer::stop()
{
    if (m_thread.joinable()) {
        const char wake = 1;
        (void)!::write(m_wake[1], &wake, 1);
        m_thread.join();
    }
    // Once only: a server started later may listen at the same name.
    if (m_listener >= 0)
        ::unlink(m_socketPath.c_str());
    // Each descriptor is set to -1 as it is closed, so a second call to stop(), such as the one
    // from the destructor, closes nothing twice.
    for (int *fd : {&m_listener, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(std::exchange(*fd, -1));
    }
}

// Returns a copy taken under the lock, because the server thread appends to the jobs while it
// runs.
std::vector<FakePrintServer::Job> FakePrintServer::jobs() const
{
    const std::lock_guard lock(m_mutex);
    return m_jobs;
}

void FakePrintServer::serve()
{
    std::vector<Connection> connections;
    for (;;) {
        // The wake pipe is always at index 0 and the listener at index 1, so connection i is at
        // index i + 2.
        std::vector<pollfd> watched{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const Connection &connection : connections)
            watched.push_back({connection.socket, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event on the wake pipe, including an error or a hang-up, ends the server.
        if (watched[0].revents != 0)
            break;
        // Read before taking a new connection: the indices match `watched`.
        for (size_t i = 0; i < connections.size(); ++i) {
            if (watched[i + 2].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = ::read(connections[i].socket, buffer, sizeof buffer);
            // End of file or a read error closes the connection. It is marked with -1 and removed
            // only after the loop, so the indices still match.
            if (n <= 0) {
                ::close(connections[i].socket);
                connections[i].socket = -1;
                continue;
            }
            connections[i].input.append(buffer, size_t(n));
            // A single read may hold several requests, so answerOne is called until it reports
            // that nothing whole is left.
            while (answerOne(connections[i])) {
            }
        }
        std::erase_if(connections, [](const Connection &connection) { return connection.socket < 0; });
        if (watched[1].revents & POLLIN) {
            // A new client is added after the reads, so it is first polled in the next round.
            const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket >= 0)
                connections.push_back({socket, {}, false});
        }
    }
    for (const Connection &connection : connections)
        ::close(connection.socket);
}

// Answers the request at the start of the connection's input once it is
// whole; false while it is not.
bool FakePrintServer::answerOne(Connection &connection)
{
    std::string &in = connection.input;
    // Nothing is done until the blank line that ends the header has arrived.
    const size_t headerEnd = in.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return false;
    const std::string head = in.substr(0, headerEnd);
    std::map<std::string, std::string> fields;
    // The first line is the request line. Each later line up to its first colon is a field name,
    // stored lower-cased, with leading spaces stripped from its value; a line without a colon is
    // ignored.
    size_t lineStart = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineStart);
    while (lineStart != std::string::npos) {
        lineStart += 2;
        const size_t lineEnd = head.find("\r\n", lineStart);
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        const size_t value = line.find_first_not_of(' ', colon + 1);
        if (colon != std::string::npos)
            fields[lowered(line.substr(0, colon))] = value == std::string::npos ? std::string() : line.substr(value);
        lineStart = lineEnd;
    }
    // libcups waits for leave to send a request's body.
    if (lowered(fields["expect"]) == "100-continue" && !connection.continued) {
        sendAll(connection.socket, "HTTP/1.1 100 Continue\r\n\r\n");
        connection.continued = true;
    }
    const size_t bodyStart = headerEnd + 4;
    std::string body;
    size_t end = bodyStart;
    if (lowered(fields["transfer-encoding"]) == "chunked") {
        const auto chunked = chunkedBody(in, bodyStart);
        if (!chunked)
            return false;
        std::tie(body, end) = *chunked;
    } else {
        // Without a chunked encoding or a Content-Length field, the body is taken as empty.
        const size_t length = fields.count("content-length") ? std::stoul(fields["content-length"]) : 0;
        if (in.size() < bodyStart + length)
            return false;
        body = in.substr(bodyStart, length);
        end = bodyStart + length;
    }
    // The request is removed from the buffer and the flag is reset for the next request on the
    // same connection.
    in.erase(0, end);
    connection.continued = false;

    // Only POST requests carry IPP. A GET, such as a request for a PPD file, gets an empty 404
    // response.
    if (requestLine.rfind("POST ", 0) != 0) {
        // No PPD file: the printer is described by its attributes alone.
        sendAll(connection.socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        return true;
    }
    const std::string answer = answerIpp(body);
    sendAll(connection.socket,
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(answer.size())
                + "\r\n\r\n" + answer);
    return true;
}

std::string FakePrintServer::answerIpp(const std::string &bytes)
{
    std::optional<IppRequest> request = parseIpp(bytes);
    if (!request) {
        // The empty answer is still sent back with status 200 and a length of zero.
        ADD_FAILURE() << "the print server got a request it cannot read";
        return {};
    }
    const int operation = request->operation;
    const bool jobOffered = operation == PrintJob || operation == CreateJob;
    // Only requests that offer a job are refused. Printer queries are answered normally even when
    // the queue does not accept jobs.
    const bool refused = jobOffered && m_queue == Queue::NotAccepting;

    std::string out;
    // The response header is IPP version 2.0, the status, and the echoed request id.
    putShort(out, 0x0200);
    putShort(out, refused ? NotAcceptingJobs : SuccessfulOk);
    putInt(out, request->id);
    out += OperationGroup;
    // The charset and natural language attributes come first in the operation group of every
    // response.
    putAttribute(out, CharsetTag, "attributes-charset", "utf-8");
    putAttribute(out, LanguageTag, "attributes-natural-language", "en");
    if (refused) {
        // CUPS's own words for a queue that rejects jobs.
        putAttribute(out, TextTag, "status-message", "Destination \"" + m_printerName + "\" is not accepting jobs.");
    } else if (operation == CupsGetPrinters || operation == CupsGetDefault || operation == GetPrinterAttributes) {
        out += printerAttributes();
    } else if (jobOffered || operation == SendDocument) {
        // Job ids are 1-based positions in m_jobs, so the first job is 1. Send-Document names its
        // job by a 4-byte job-id. Any other size leaves the id at 0, and an id outside the list
        // records no document but is still echoed.
        std::int32_t id = 0;
        {
            const std::lock_guard lock(m_mutex);
            if (jobOffered) {
                // Print-Job carries its document in the same request, while Create-Job's is empty
                // and arrives in later Send-Document requests that append to it.
                m_jobs.push_back({request->attributes["job-name"], {}});
                id = std::int32_t(m_jobs.size());
            } else if (const std::string &given = request->attributes["job-id"]; given.size() == 4) {
                id = intAt(given, 0);
            }
            if (id >= 1 && size_t(id) <= m_jobs.size())
                m_jobs[size_t(id) - 1].document += request->document;
        }
        out += JobGroup;
        putNumber(out, IntegerTag, "job-id", id);
        putAttribute(out, UriTag, "job-uri", "ipp://localhost/jobs/" + std::to_string(id));
        putNumber(out, EnumTag, "job-state", 3); // pending
    }
    out += EndOfAttributes;
    return out;
}

// A Stopped queue reports state 5 with the reason "paused", and any other queue reports state 3
// with "none". Only NotAccepting sets the one-byte accepting flag to 0, so a stopped printer still
// takes jobs.
std::string FakePrintServer::printerAttributes() const
{
    const bool stopped = m_queue == Queue::Stopped;
    std::string out;
    out += PrinterGroup;
    putAttribute(out, NameTag, "printer-name", m_printerName);
    putAttribute(out, UriTag, "printer-uri-supported", "ipp://localhost/printers/" + m_printerName);
    putNumber(out, EnumTag, "printer-type", 0x0004); // a local black-and-white printer
    putNumber(out, EnumTag, "printer-state", stopped ? 5 : 3);
    putAttribute(out, KeywordTag, "printer-state-reasons", stopped ? "paused" : "none");
    putAttribute(out, BooleanTag, "printer-is-accepting-jobs", std::string(1, m_queue != Queue::NotAccepting));
    putAttribute(out, TextTag, "printer-info", m_printerName);
    putAttribute(out, TextTag, "printer-make-and-model", "Generic PDF Printer");
    // PDF is the only document format offered.
    putAttribute(out, MimeTypeTag, "document-format-supported", "application/pdf");
    return out;
}

} // namespace tervolo::test
