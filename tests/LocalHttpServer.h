#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests, on a free port, answered from the test's own
// event loop: each path has a status, a content type and a body; a path may also stall (never
// answer), send no Content-Length, redirect (Location), carry further header lines (Set-Cookie)
// or trickle its body (after a first part at once), or send a long body without a length, or
// announce a length its body does not reach. Every request's path is recorded.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

class LocalHttpServer : public QObject {
 public:
  struct Route {
    int status = 200;
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
    bool stall = false;     // accept the request and never answer
    bool noLength = false;  // no Content-Length: the body ends when the connection closes
    QByteArray location;    // a Location header (with a 3xx status: a redirect)
    int trickleMs = 0;      // the body a byte at a time, one every so many milliseconds
    int trickleFrom = 0;    // with trickleMs: the body's first so many bytes at once
    QList<QByteArray> headers;  // further header lines, such as "Set-Cookie: a=b"
    qint64 endless = 0;     // no Content-Length: this many bytes as fast as the client takes them
    qint64 announced = -1;  // the Content-Length sent in place of the body's (a body cut short)
  };

  LocalHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        s->setParent(this);
        QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }

  bool listening() const { return server_.isListening(); }
  quint16 port() const { return server_.serverPort(); }
  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
  QString url(const QString& path) const { return origin() + path; }

  void set(const QString& path, Route r) { routes_[path] = std::move(r); }
  void set(const QString& path, int status, const QByteArray& contentType, const QByteArray& body) {
    Route r;
    r.status = status;
    r.contentType = contentType;
    r.body = body;
    routes_[path] = r;
  }
  const QStringList& requests() const { return requests_; }
  int requestCount(const QString& path) const { return int(requests_.count(path)); }

 private:
  void onRead(QTcpSocket* s) {
    QByteArray& buf = pending_[s];
    buf += s->readAll();
    const int end = int(buf.indexOf("\r\n\r\n"));
    if (end < 0) return;
    const QList<QByteArray> first = buf.left(buf.indexOf("\r\n")).split(' ');
    pending_.remove(s);
    const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
    requests_ << path;
    Route r;
    if (routes_.contains(path)) {
      r = routes_[path];
    } else {
      r.status = 404;
      r.contentType = "text/html";
      r.body = "<!DOCTYPE html>\n<html><body>Not found</body></html>";
    }
    if (r.stall) return;
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(r.status) + " " + reason(r.status) + "\r\n";
    reply += "Content-Type: " + r.contentType + "\r\n";
    if (!r.noLength && r.endless == 0)
      reply += "Content-Length: " + QByteArray::number(r.announced >= 0 ? r.announced : r.body.size()) + "\r\n";
    if (!r.location.isEmpty()) reply += "Location: " + r.location + "\r\n";
    for (const QByteArray& h : r.headers) reply += h + "\r\n";
    reply += "Connection: close\r\n\r\n";
    if (r.endless > 0) {
      // Written in pieces as the socket drains, so that the server holds little at a time.
      s->write(reply);
      auto sent = std::make_shared<qint64>(0);
      const auto more = [s, sent, total = r.endless] {
        static const QByteArray piece(65536, 'z');
        while (s->bytesToWrite() < 4 * piece.size() && *sent < total) {
          s->write(piece);
          *sent += piece.size();
        }
        if (*sent >= total && s->bytesToWrite() == 0) s->disconnectFromHost();
      };
      QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
      more();
      return;
    }
    if (r.trickleMs > 0) {
      s->write(reply + r.body.left(r.trickleFrom));
      auto* timer = new QTimer(s);
      auto sent = std::make_shared<int>(std::min(r.trickleFrom, int(r.body.size())));
      QObject::connect(timer, &QTimer::timeout, s, [s, timer, sent, body = r.body] {
        if (*sent >= body.size()) {
          timer->stop();
          s->disconnectFromHost();
          return;
        }
        s->write(body.mid((*sent)++, 1));
      });
      timer->start(r.trickleMs);
      return;
    }
    reply += r.body;
    s->write(reply);
    s->disconnectFromHost();
  }
  static QByteArray reason(int status) {
    switch (status) {
      case 200: return "OK";
      case 302: return "Found";
      case 404: return "Not Found";
      case 500: return "Internal Server Error";
      default: return "Status";
    }
  }

  QTcpServer server_;
  QMap<QString, Route> routes_;
  QMap<QTcpSocket*, QByteArray> pending_;
  QStringList requests_;
};

// Runs the event loop until done() holds or ms pass; returns done().
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  return done();
}
