/*
 * Hands this launch to a listening instance if one answers; otherwise takes the lock, tries once
 * more and starts listening itself. The sender writes one encoded message and waits for a single
 * ack byte. The receiver gathers chunks in accept() until they decode, then acks, disconnects and
 * calls the handler. Both ends check the peer's user id before any message data is read or
 * written. The lock is a local of claim(), so it is held until listening has begun and released on
 * return.
 */
#include "desktop/qt/single_instance.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "desktop/launch_message.h"
#include "desktop/private_runtime_dir.h"

namespace quillmar::desktop::qt {

namespace {

constexpr int connect_timeout_ms = 1000;
constexpr int send_timeout_ms = 3000;
constexpr int lock_timeout_ms = 5000;
// A later launch that has not finished sending by then is dropped.
constexpr int receive_timeout_ms = 5000;
constexpr char ack = '\x06';

// The other end of a local socket runs as this user.
bool peer_is_this_user(qintptr descriptor) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  // The kernel recorded these credentials for the socket, so they do not depend on anything the
  // peer sends. A failed query counts as another user.
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) !=
      0) {
    return false;
  }
  return credentials.uid == ::getuid();
}

std::string working_directory() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    // ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and so on; any
    // other error gives an empty string.
    if (errno != ERANGE) return {};
    path.resize(path.size() * 2);
  }
  // Cuts the string at the NUL getcwd wrote, or the zero padding would travel in the message.
  path.resize(std::char_traits<char>::length(path.c_str()));
  return path;
}

// NoInstance lets claim() carry on towards listening. Failed stops it: something accepted the
// connection, so listening as well could leave two instances.
enum class Forward { NoInstance, Sent, Failed };

Forward forward_to_running(const QString& socket_path, const QByteArray& message) {
  QLocalSocket socket;
  socket.connectToServer(socket_path);
  if (!socket.waitForConnected(connect_timeout_ms)) return Forward::NoInstance;
  if (!peer_is_this_user(socket.socketDescriptor())) return Forward::Failed;
  socket.write(message);
  while (socket.bytesToWrite() > 0) {
    // The limit applies to each wait, not to the whole message.
    if (!socket.waitForBytesWritten(send_timeout_ms)) return Forward::Failed;
  }
  // The instance confirms once it has the whole message.
  if (socket.bytesAvailable() == 0) socket.waitForReadyRead(send_timeout_ms);
  // After a timeout or an early close there is nothing to read, which counts as Failed.
  return socket.read(1) == QByteArray(1, ack) ? Forward::Sent : Forward::Failed;
}

[[noreturn]] void end_as_forwarded() {
  // _Exit runs no destructors or exit handlers and need not flush stdio, so buffered output is
  // written first.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0);
}

}  // namespace

SingleInstance::SingleInstance(Handler handler) : handler_(std::move(handler)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() { close(); }

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::string& identifier,
                                                              const std::vector<std::string>& args,
                                                              Handler handler) {
  auto dir = private_runtime_dir();
  if (!dir) return error(dir.error());
  QString base = QString::fromStdString(*dir + "/" + identifier);
  QString socket_path = base + QStringLiteral(".instance");
  QByteArray message =
      QByteArray::fromStdString(encode_launch_message({args, working_directory()}));

  // The common case, an instance already up, needs no lock.
  switch (forward_to_running(socket_path, message)) {
    case Forward::Sent: end_as_forwarded();
    case Forward::Failed: return error("could not hand this launch to the running instance");
    case Forward::NoInstance: break;
  }

  QLockFile lock(base + QStringLiteral(".lock"));
  lock.setStaleLockTime(0);  // stale only when its owner is gone, however long it held it
  if (!lock.tryLock(lock_timeout_ms)) {
    return error("another launch of the program holds " + lock.fileName().toStdString());
  }
  // A launch that held the lock before us may be the instance by now.
  switch (forward_to_running(socket_path, message)) {
    // end_as_forwarded() runs no destructors, so the lock has to be released by hand here.
    case Forward::Sent: lock.unlock(); end_as_forwarded();
    case Forward::Failed: return error("could not hand this launch to the running instance");
    case Forward::NoInstance: break;
  }
  std::unique_ptr<SingleInstance> instance(new SingleInstance(std::move(handler)));
  // Nobody answers there: what is left is a killed instance's socket.
  QLocalServer::removeServer(socket_path);
  if (!instance->server_.listen(socket_path)) {
    return error("could not listen for later launches at " + socket_path.toStdString() + ": " +
                 instance->server_.errorString().toStdString());
  }
  return instance;
}

void SingleInstance::close() {
  if (server_.isListening()) server_.close();
}

void SingleInstance::accept() {
  // One signal may stand for several waiting connections, so the queue is drained.
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peer_is_this_user(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    // Shared with the readyRead lambda, because a message may arrive over several reads.
    auto buffer = std::make_shared<std::string>();
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
    deadline->start(receive_timeout_ms);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, deadline] {
      const QByteArray chunk = socket->readAll();
      buffer->append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
      LaunchMessage message;
      switch (decode_launch_message(*buffer, message)) {
        case DecodeStatus::Incomplete: return;
        case DecodeStatus::Invalid: socket->abort(); return;
        case DecodeStatus::Complete:
          deadline->stop();
          socket->write(QByteArray(1, ack));
          // Pushes the ack out before the handler runs, so the sender need not wait for the
          // handler's work.
          socket->flush();
          socket->disconnectFromServer();
          if (handler_) handler_(std::move(message.args), std::move(message.cwd));
          return;
      }
    });
  }
}

}  // namespace quillmar::desktop::qt
