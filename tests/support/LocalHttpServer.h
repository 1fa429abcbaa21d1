// A small threaded HTTP/1.0 server on 127.0.0.1 for the kit's tests: fixed answers by path, with
// delays, error codes and endless bodies, and a count of the requests each path received.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Answers HTTP requests on a loopback port from a table of routes that can change while it runs.
// The constructor binds the port and starts one accepting thread, which gives each connection its
// own worker; the worker reads the request head, counts the hit, copies the route, sends the
// answer and closes the socket. One mutex guards the routes, hit counts and worker list, while the
// atomic stop flag ends the accept loop, delays and endless bodies.
class LocalHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    int delayMs = 0;          // before the first byte of the answer
    size_t endlessBytes = 0;  // sent after the body without a length, until the client gives up
  };

  LocalHttpServer() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so servers running at once do not collide;
    // getsockname below reads back the choice.
    addr.sin_port = 0;
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listen_, 16);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LocalHttpServer() {
    // Set before the join, or the accept loop would never end; the listening socket closes only
    // after that loop has stopped polling it.
    stop_ = true;
    acceptor_.join();
    close(listen_);
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : workers_) t.join();
  }

  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }

  void set(const std::string& path, Route route) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(route);
  }
  void set(const std::string& path, const std::string& body) {
    Route r;
    r.body = body;
    set(path, r);
  }
  int hits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_[path];
  }

 private:
  void acceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // The 20 ms limit lets the loop notice the stop flag even when no client connects.
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      workers_.emplace_back([this, fd] { serve(fd); });
    }
  }

  bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
      // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE and kill
      // the test process.
      ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
      if (w <= 0) return false;
      data += w;
      n -= size_t(w);
    }
    return true;
  }

  void serve(int fd) {
    std::string request;
    char buffer[2048];
    // The head may arrive in pieces; reading ends at the blank line, at 64 KiB, or after two
    // silent seconds.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;
      ssize_t n = recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request.append(buffer, size_t(n));
    }
    size_t sp1 = request.find(' '), sp2 = request.find(' ', sp1 + 1);
    // "GET /a?x=1 HTTP/1.0" gives "/a?x=1", so a query is part of the route's key.
    std::string path =
        sp1 == std::string::npos || sp2 == std::string::npos ? "" : request.substr(sp1 + 1, sp2 - sp1 - 1);
    Route route;
    bool found;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++hits_[path];
      auto it = routes_.find(path);
      found = it != routes_.end();
      // Copied so that the delay and the sending run without holding the lock.
      if (found) route = it->second;
    }
    if (!found) route.status = 404;
    for (int waited = 0; waited < route.delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string head = "HTTP/1.0 " + std::to_string(route.status) + " X\r\nContent-Type: application/octet-stream\r\n";
    // With no length given, the client takes the body as ending when the connection closes.
    if (route.endlessBytes == 0) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    head += "\r\n";
    if (sendAll(fd, head.data(), head.size()) && sendAll(fd, route.body.data(), route.body.size())) {
      std::string chunk(65536, 'x');
      // Whole chunks are sent, so 100000 endless bytes become two chunks, 131072 bytes.
      for (size_t sent = 0; sent < route.endlessBytes && !stop_; sent += chunk.size())
        if (!sendAll(fd, chunk.data(), chunk.size())) break;
    }
    close(fd);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
};
