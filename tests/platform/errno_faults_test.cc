/*
 * Pins the fault numbers that FaultFromErrno and FaultFromCondition produce for each FaultSource,
 * read through FaultNumber. The same errno can give different numbers depending on the source:
 * ENOSPC gives 27 for a character device but 61 for a file, and EPIPE gives 25 on a socket but 57
 * on a pipe.
 */
#include "platform/errno_faults.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace zul {
namespace {

// The numbers users read in the fault messages, for conditions the device tests cannot bring
// about on real objects.
TEST(FaultFromErrno, GivesTheNumbersUsersSee) {
  struct Case {
    FaultSource source;
    int error;
    // This is set only for a file whose ENOENT came from a missing folder, and it turns 53 into
    // 76.
    bool missing_folder;
    int fault;
  };
  using S = FaultSource;
  const Case kCases[] = {
      {S::kCharacterDevice, ENOSPC, false, 27},
      {S::kCharacterDevice, EIO, false, 25},
      {S::kCharacterDevice, ENXIO, false, 24},
      {S::kCharacterDevice, ENODEV, false, 24},
      {S::kCharacterDevice, ENOENT, false, 68},
      {S::kCharacterDevice, EBUSY, false, 70},
      {S::kCharacterDevice, EACCES, false, 70},
      {S::kCharacterDevice, EPERM, false, 70},
      {S::kCharacterDevice, EBADF, false, 52},
      {S::kCharacterDevice, EINVAL, false, 72},
      {S::kFile, ENOSPC, false, 61},
      {S::kFile, EDQUOT, false, 61},
      {S::kFile, EFBIG, false, 61},
      {S::kFile, ENOENT, false, 53},
      {S::kFile, ENOENT, true, 76},
      {S::kFile, EROFS, false, 70},
      {S::kFile, ETXTBSY, false, 70},
      {S::kFile, EIO, false, 72},
      {S::kFile, EISDIR, false, 75},
      {S::kSocket, ECONNREFUSED, false, 24},
      {S::kSocket, ETIMEDOUT, false, 24},
      {S::kSocket, ENETUNREACH, false, 24},
      {S::kSocket, EHOSTUNREACH, false, 24},
      {S::kSocket, EPIPE, false, 25},
      {S::kSocket, ECONNRESET, false, 25},
      {S::kPipe, EPIPE, false, 57},
      {S::kPipe, ENOENT, false, 53},
      // Short of descriptors, whatever the printer.
      {S::kCharacterDevice, EMFILE, false, 75},
      {S::kSocket, EMFILE, false, 75},
      {S::kPipe, ENFILE, false, 75},
  };
  for (const Case& c : kCases) {
    // The source is cast to int so that the trace message shows it as a number.
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.source) << " errno " << c.error);
    EXPECT_EQ(FaultNumber(FaultFromErrno(c.source, c.error, c.missing_folder)), c.fault);
  }
}

TEST(FaultFromCondition, GivesTheNumbersUsersSee) {
  struct Case {
    FaultSource source;
    FaultCondition condition;
    int fault;
  };
  using S = FaultSource;
  using C = FaultCondition;
  // These conditions have no errno behind them. kNoProgress gives 24 for both a device and a
  // socket, the same number that ENXIO or ECONNREFUSED gives.
  const Case kCases[] = {
      {S::kCharacterDevice, C::kNoProgress, 24},   {S::kSocket, C::kNoProgress, 24},
      {S::kCharacterDevice, C::kNothingTaken, 57}, {S::kFile, C::kNothingTaken, 61},
      {S::kSocket, C::kUnknownHost, 68},           {S::kPipe, C::kCannotStart, 53},
  };
  // Each row is traced by its source and condition as integers, so a failing row can be found.
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << static_cast<int>(c.source) << " condition " << static_cast<int>(c.condition));
    EXPECT_EQ(FaultNumber(FaultFromCondition(c.source, c.condition)), c.fault);
  }
}

}  // namespace
}  // namespace zul
