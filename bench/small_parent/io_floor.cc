// The I/O floor of the throughput benchmark: reads IN in zulprint's blocks and, in step with it,
// writes OUT-BYTES bytes to OUT in zulprint's writes. Nothing is looked at or copied. Linked
// statically, like run_measured, so that its peak memory is that of the work alone.
//
//   io_floor IN OUT OUT-BYTES
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What zulprint reads and writes at a time: command file blocks and printer writes.
constexpr long long kReadBlock = 256 * 1024;
constexpr long long kWriteBlock = 64 * 1024;

char block[kReadBlock];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  long long out_bytes = atoll(argv[3]);
  int input = open(argv[1], O_RDONLY | O_CLOEXEC);
  int output = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  struct stat info;
  if (input < 0 || output < 0 || fstat(input, &info) != 0 || info.st_size == 0) return 1;
  long long read_total = 0;
  long long written = 0;
  auto write_until = [&](long long due) {
    while (written < due) {
      long long size = out_bytes - written < kWriteBlock ? out_bytes - written : kWriteBlock;
      if (write(output, block, static_cast<size_t>(size)) != size) return false;
      written += size;
    }
    return true;
  };
  for (;;) {
    ssize_t got = read(input, block, kReadBlock);
    if (got <= 0) break;
    read_total += got;
    // Only whole writes while reading: zulprint sends a block once it is full.
    long long due = out_bytes * read_total / info.st_size;
    if (!write_until(due / kWriteBlock * kWriteBlock)) return 1;
  }
  if (!write_until(out_bytes)) return 1;
  close(output);
  close(input);
  return 0;
}
