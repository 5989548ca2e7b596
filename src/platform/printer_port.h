#ifndef ZUL_PLATFORM_PRINTER_PORT_H_
#define ZUL_PLATFORM_PRINTER_PORT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace zul {

// A narrow byte sink for printer output.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends `bytes`; stores in `taken` how many the device accepted. Returns 0 when it took them
  // all, otherwise the fault number. A device that is not open, or whose connection broke, is
  // opened again first, and that opening's error is the fault.
  virtual int Write(std::string_view bytes, size_t* taken) = 0;
  // Ends the output: closes the device, waits for a print command, drains a network printer.
  virtual int Close() = 0;
  // The system's error text behind the last fault of Write, or empty when it had none.
  virtual std::string FaultCause() const { return {}; }
};

// Where a printer device name leads on this machine.
struct DeviceTarget {
  enum class Kind { kPath, kCommand, kSocket };
  Kind kind = Kind::kPath;
  std::string path;          // kPath: a device or file; kCommand: the command line
  std::string host;          // kSocket
  std::string port;          // kSocket
  int timeout_seconds = 30;  // no progress for this long: the printer does not answer
};

// Opens printer devices. Never returns null: a device that cannot be opened still gives a port,
// whose writes try to open it again and report the fault.
class PrinterDevices {
 public:
  virtual ~PrinterDevices() = default;
  virtual std::unique_ptr<PrinterPort> Open(const DeviceTarget& target) = 0;
};

// Collects bytes in a string; can be told to fail a given write with a fault, optionally after
// taking part of it. Writes are counted from 1.
class MemoryPrinterPort : public PrinterPort {
 public:
  struct Failure {
    int write_number = 0;  // 0: never
    int fault = 0;
    size_t bytes_taken = 0;  // how much of the failing write still reaches the printer
    int times = 1;           // consecutive writes that fail from write_number on
  };

  explicit MemoryPrinterPort(std::string* sink) : sink_(sink) {}
  void FailWrite(Failure failure) { failure_ = failure; }
  // The system's error text the failed writes give.
  void SetFaultCause(std::string cause) { cause_ = std::move(cause); }

  int Write(std::string_view bytes, size_t* taken) override {
    ++writes_;
    failed_ = false;
    if (failure_.write_number > 0 && writes_ >= failure_.write_number &&
        writes_ < failure_.write_number + failure_.times) {
      size_t part = failure_.bytes_taken < bytes.size() ? failure_.bytes_taken : bytes.size();
      sink_->append(bytes.substr(0, part));
      *taken = part;
      failed_ = true;
      return failure_.fault;
    }
    sink_->append(bytes);
    *taken = bytes.size();
    return 0;
  }
  int Close() override {
    ++closes_;
    return 0;
  }
  std::string FaultCause() const override { return failed_ ? cause_ : std::string(); }
  int writes() const { return writes_; }
  int closes() const { return closes_; }

 private:
  std::string* sink_;
  Failure failure_;
  std::string cause_;
  int writes_ = 0;
  int closes_ = 0;
  bool failed_ = false;
};

// Hands out MemoryPrinterPorts that all write into one string, and remembers the target asked for.
class MemoryPrinterDevices : public PrinterDevices {
 public:
  std::unique_ptr<PrinterPort> Open(const DeviceTarget& target) override {
    opened_ = target;
    auto port = std::make_unique<MemoryPrinterPort>(&output_);
    port->FailWrite(failure_);
    port->SetFaultCause(cause_);
    return port;
  }
  void FailWrite(MemoryPrinterPort::Failure failure) { failure_ = failure; }
  void SetFaultCause(std::string cause) { cause_ = std::move(cause); }
  const std::string& output() const { return output_; }
  const DeviceTarget& opened() const { return opened_; }

 private:
  std::string output_;
  DeviceTarget opened_;
  MemoryPrinterPort::Failure failure_;
  std::string cause_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_PRINTER_PORT_H_
