// Lines and polygons of the graphics database: elements, curves, data blocks, copies and extents.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "host/vx2gr_internal.h"

namespace {

// Keeps lines and polygons as doubly linked chains of elements over pooled memory, and builds,
// edits, copies, turns round and measures them. A polygon is the same record as a line with a mark
// set, so the polygon functions mostly forward to the line functions. An element carries the kind
// and curve of the stretch that starts at it; a three-point arc spans a start and a middle
// element, and code that changes kinds or links has to keep that pair together. Elements enter
// through linkNew and leave one by one through unlinkFree or together through deleteAllElms. Edits
// to the plan geometry end in grLineChanged, while height edits leave the kept measures alone.
constexpr size_t kChunkHeader = 16;               // link to the previous chunk and its size class
constexpr int kFirstChunkShift = 11;              // first chunk of a line: 2 KB
constexpr int kLastChunkShift = 23;               // chunks stop growing at 8 MB
constexpr int kCachedShift = 16;                  // chunks from 64 KB up are kept for reuse
constexpr size_t kCacheLimit = size_t(128) << 20; // bytes the chunk cache may hold at most
constexpr size_t kCacheFloor = size_t(4) << 20;   // bytes it may hold while few lines live

// Large chunks given back by deleted lines, by size class, for the next lines to reuse: fresh memory
// costs a page fault per page on first touch, which dominates building long lines. The cache holds at
// most as many bytes as the large chunks of the living lines (a small floor aside, 128 MB at most): a
// program that rebuilds its lines finds their memory again, and one that deletes them gets it back,
// so that a road database freed in a long-running host leaves little behind.
struct ChunkCache {
  // Guards the three fields below; Limit() reads live without locking, so its callers hold the
  // lock already.
  std::mutex lock;
  char* heads[kLastChunkShift + 1] = {};  // chunks linked through their first word
  size_t bytes = 0;                       // bytes held
  size_t live = 0;                        // bytes of the large chunks that lines hold

  // With 1 MB live the limit is the 4 MB floor, with 50 MB live it is 50 MB, and with 300 MB live
  // it stops at 128 MB.
  size_t Limit() const { return std::min(kCacheLimit, std::max(kCacheFloor, live)); }
};

// Whether chunks of the size class go through the cache (larger ones hold a huge data block alone).
bool isCached(int shift) { return shift >= kCachedShift && shift <= kLastChunkShift; }

// Never destroyed, so that lines freed while the process ends still find it.
ChunkCache& chunkCache() {
  // The language makes the first call's initialisation thread-safe, and a heap object behind a
  // static pointer gets no destructor call at exit.
  static ChunkCache* cache = new ChunkCache();
  return *cache;
}

// Returns a chunk of 2^shift bytes, from the cache when its size class has one, else from malloc.
// A reused chunk still holds old bytes, so poolAlloc clears every element it carves. Throws
// std::bad_alloc when memory runs out.
char* chunkGet(int shift) {
  if (isCached(shift)) {
    ChunkCache& cache = chunkCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // Counted before it is known where the chunk comes from, so both ways out are covered; the
    // failure branch below takes it back.
    cache.live += size_t(1) << shift;
    if (char* chunk = cache.heads[shift]) {
      std::memcpy(&cache.heads[shift], chunk, sizeof(char*));
      cache.bytes -= size_t(1) << shift;
      return chunk;
    }
  }
  // Runs after the guard has gone out of scope, so a slow allocation does not hold up other
  // threads.
  char* chunk = static_cast<char*>(std::malloc(size_t(1) << shift));
  if (!chunk) {
    if (isCached(shift)) {
      ChunkCache& cache = chunkCache();
      std::lock_guard<std::mutex> guard(cache.lock);
      cache.live -= size_t(1) << shift;
    }
    throw std::bad_alloc();
  }
  return chunk;
}

// Takes back a chunk from chunkGet. The shift must be the one it was fetched with, because it
// picks the list and is subtracted from the live count.
void chunkPut(char* chunk, int shift) {
  if (!isCached(shift)) {
    std::free(chunk);
    return;
  }
  // Chunks to drop are gathered under the lock and freed after it, which keeps the slow frees out
  // of the locked stretch.
  char* drop = nullptr;  // chunks beyond the cache's limit, linked through their first word
  {
    ChunkCache& cache = chunkCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    // Lowering live first also lowers the limit the loop tests. Take one line with one chunk of
    // each size up to 8 MB and an empty cache: returning the 8 MB chunk leaves live at 8 MB less
    // 64 KB, so that chunk is freed at once. The 4 MB chunk just fits the floor, then goes when
    // the 2 MB one arrives. The rest stay, 4 MB less 64 KB in all.
    cache.live -= size_t(1) << shift;
    std::memcpy(chunk, &cache.heads[shift], sizeof(char*));
    cache.heads[shift] = chunk;
    cache.bytes += size_t(1) << shift;
    // The largest chunks go first: they hold the most memory for the fewest lines.
    for (int s = kLastChunkShift; s >= kCachedShift && cache.bytes > cache.Limit(); --s) {
      while (cache.heads[s] && cache.bytes > cache.Limit()) {
        char* c = cache.heads[s];
        std::memcpy(&cache.heads[s], c, sizeof(char*));
        cache.bytes -= size_t(1) << s;
        // The first word served as the cache link until the line above moved the head on, so it
        // can now link the drop list.
        std::memcpy(c, &drop, sizeof(char*));
        drop = c;
      }
    }
  }
  while (drop) {
    char* next;
    // The link lies inside the chunk and has to be read before the chunk is freed.
    std::memcpy(&next, drop, sizeof(char*));
    std::free(drop);
    drop = next;
  }
}

}  // namespace

// Reads both figures under one lock, so that they belong to the same moment.
GrChunkCacheState grChunkCacheState() {
  ChunkCache& cache = chunkCache();
  std::lock_guard<std::mutex> guard(cache.lock);
  return {cache.bytes, cache.live};
}

namespace {

// Raises the size to the minimum, then rounds up to a multiple of 8: 20 becomes 24 and 24 stays
// 24, given a minimum no larger. The multiple of 8 keeps the doubles of the next element in the
// chunk aligned.
int roundData(int size) {
  if (size < kGrElmDataMin) size = kGrElmDataMin;
  return (size + 7) & ~7;
}

// The data block starts right behind the element record. The const is cast away so that callers
// holding a const element can still write their own data.
char* elmData(const GrElm* e) { return reinterpret_cast<char*>(const_cast<GrElm*>(e)) + sizeof(GrElm); }

// Overwrites the pool without releasing its chunks, so it may only be used on a pool that holds
// none.
void poolInit(GrElmPool* pool, int dataSize) {
  *pool = GrElmPool{};
  pool->elmSize = sizeof(GrElm) + static_cast<size_t>(dataSize);
  pool->nextChunkShift = kFirstChunkShift;
}

// Gives back every chunk, newest first, without visiting elements; all element pointers of the
// line are dangling afterwards. The pool can be used again at once with the same element size.
void poolRelease(GrElmPool* pool) {
  char* chunk = pool->chunk;
  while (chunk) {
    char* prev;
    int shift;
    // Link and size class are read before chunkPut, which overwrites the first word or frees the
    // chunk.
    std::memcpy(&prev, chunk, sizeof(prev));
    std::memcpy(&shift, chunk + sizeof(prev), sizeof(shift));
    chunkPut(chunk, shift);
    chunk = prev;
  }
  // Saved across the reset, which would set it to 0 and make later elements overlap.
  size_t size = pool->elmSize;
  *pool = GrElmPool{};
  pool->elmSize = size;
  pool->nextChunkShift = kFirstChunkShift;
}

// Takes the element deleted last if there is one, else the next bytes of the newest chunk. Chunks
// do not move while they are in use, so element pointers stay good while the line grows.
GrElm* poolAlloc(GrElmPool* pool) {
  void* mem;
  if (pool->freeList) {
    mem = pool->freeList;
    pool->freeList = pool->freeList->next;
    pool->freeCount--;
  } else {
    // A new pool has a capacity of 0, so its first element comes through here. What is left at the
    // end of the old chunk stays unused.
    if (pool->used + pool->elmSize > pool->cap) {
      // The loop below raises the class until header and one element fit: an element of 5000 bytes
      // goes from 2048 over 4096 to 8192, shift 13. This can pass the last cached class, and such
      // a chunk then comes straight from malloc.
      int shift = pool->nextChunkShift;
      while (kChunkHeader + pool->elmSize > (size_t(1) << shift)) shift++;  // huge data blocks
      char* chunk = chunkGet(shift);
      // Writes the header that poolRelease reads back: the link in the first word, the size class
      // behind it. Elements start after the 16 header bytes.
      std::memcpy(chunk, &pool->chunk, sizeof(pool->chunk));
      std::memcpy(chunk + sizeof(pool->chunk), &shift, sizeof(shift));
      pool->chunk = chunk;
      pool->used = kChunkHeader;
      pool->cap = size_t(1) << shift;
      if (pool->nextChunkShift < kLastChunkShift) pool->nextChunkShift++;
    }
    mem = pool->chunk + pool->used;
    pool->used += pool->elmSize;
  }
  // Clears the data block as well as the record, since recycled slots and cached chunks carry old
  // contents.
  std::memset(mem, 0, pool->elmSize);
  return new (mem) GrElm{};
}

// The slot stays with the line for its next element. Only next is overwritten here, but the
// element must be unlinked before, as the chain runs through the same field.
void poolFree(GrElmPool* pool, GrElm* e) {
  e->next = pool->freeList;
  pool->freeList = e;
  pool->freeCount++;
}

// The height a caller sees: the line's one height for a 2D line that has it, else the element's
// own z. The stored z is not changed and shows again once the height is cleared.
double effZ(const GrLine* line, const GrElm* e) {
  return (!line->is3d && line->hasHeight) ? line->height : e->z;
}

void clearCurve(GrElm* e) {
  e->c[0] = e->c[1] = e->c[2] = 0.0;
  e->flag = 0;
}

// Gives e a new kind while keeping the three-point arcs whole: an arc start loses its middle element
// and a middle element loses its start.
void setKind(GrElm* e, int type) {
  if (e->type == kGrElmArc3p && e->next && e->next->type == kGrElmArc3pMid && type != kGrElmArc3p) {
    e->next->type = kGrElmStraight;
  }
  if (e->type == kGrElmArc3pMid && e->prev && e->prev->type == kGrElmArc3p && type != kGrElmArc3pMid) {
    e->prev->type = kGrElmStraight;
  }
  e->type = type;
  // Old curve values would otherwise be read as those of the new kind, so callers store theirs
  // after this call.
  clearCurve(e);
}

// Links a new element before `before` (at the end for null) and applies the append rules.
GrElm* linkNew(GrLine* line, GrElm* before, const GeoPoint2d& xy, double z) {
  GrElm* e = poolAlloc(&line->pool);
  e->xy = xy;
  e->z = z;
  e->type = kGrElmStraight;
  // An end mark on the old last element would cut the new one off. This has to run before linking,
  // which makes e the last element.
  if (!before && line->last && line->last->type == kGrElmEnd) line->last->type = kGrElmStraight;
  grChainLink(line, e, before);
  if (before) {
    // A vertex put inside a three-point arc (before its middle or before its end) breaks it up into
    // straight stretches.
    if (e->prev && e->prev->type == kGrElmArc3p) {
      e->prev->type = kGrElmStraight;
      if (before->type == kGrElmArc3pMid) before->type = kGrElmStraight;
    } else if (e->prev && e->prev->type == kGrElmArc3pMid) {
      e->prev->type = kGrElmStraight;
      if (e->prev->prev && e->prev->prev->type == kGrElmArc3p) e->prev->prev->type = kGrElmStraight;
    }
  }
  line->count++;
  grLineChanged(line);
  return e;
}

// Takes e out of the chain and recycles its slot. Deleting any of the three points of a
// three-point arc leaves straight stretches. The pointer must not be used afterwards, as the next
// added element may occupy the same memory.
void unlinkFree(GrLine* line, GrElm* e) {
  if (e->type == kGrElmArc3p && e->next && e->next->type == kGrElmArc3pMid) e->next->type = kGrElmStraight;
  if (e->type == kGrElmArc3pMid && e->prev && e->prev->type == kGrElmArc3p) e->prev->type = kGrElmStraight;
  if (e->prev && e->prev->type == kGrElmArc3pMid) {
    // e ended a three-point arc
    e->prev->type = kGrElmStraight;
    if (e->prev->prev && e->prev->prev->type == kGrElmArc3p) e->prev->prev->type = kGrElmStraight;
  }
  grChainUnlink(line, e);
  line->count--;
  poolFree(&line->pool, e);
  grLineChanged(line);
}

// Drops the elements in one go by releasing the pool. Data block size, height, marks, label and
// user record stay as they are.
void deleteAllElms(GrLine* line) {
  poolRelease(&line->pool);
  line->first = line->last = nullptr;
  line->count = 0;
  grLineChanged(line);
}

// Only for a line without elements: a filled pool would lose its chunks and the old elements would
// have blocks of another size.
void setDataSize(GrLine* line, int dataSize) {
  line->elmDataSize = roundData(dataSize);
  poolInit(&line->pool, line->elmDataSize);
}

// Appends a copy of src element e to dst with height z.
GrElm* appendCopy(GrLine* dst, const GrLine* src, const GrElm* e, double z) {
  GrElm* n = linkNew(dst, nullptr, e->xy, z);
  n->type = e->type;
  n->flag = e->flag;
  n->c[0] = e->c[0];
  n->c[1] = e->c[1];
  n->c[2] = e->c[2];
  // Copies no more than the smaller block. If dst has the larger one, the rest stays zero from
  // poolAlloc.
  size_t bytes = static_cast<size_t>(dst->elmDataSize < src->elmDataSize ? dst->elmDataSize : src->elmDataSize);
  std::memcpy(elmData(n), elmData(e), bytes);
  return n;
}

// Turns the element chain of a line round in place; each stretch keeps its shape with the curve on
// its new start element (radii change sign, clothoid ends swap).
void reverseInPlace(GrLine* line) {
  // A stretch begins at its other end after the turn, so each element hands its kind on to the
  // element after it. With A an arc of radius 5, B straight and C last, A becomes straight, B gets
  // the arc with radius -5, C becomes straight, and the chain reads C, B, A. Points, heights and
  // data blocks stay with their elements.
  int nextType = kGrElmStraight;  // new kind of the element being visited
  double nextC[3] = {0, 0, 0};
  int nextFlag = 0;
  int afterType = kGrElmStraight;  // new kind of the element after it (three-point arcs)
  for (GrElm* e = line->first; e;) {
    GrElm* following = e->next;
    int t = e->type;
    double c[3] = {e->c[0], e->c[1], e->c[2]};
    int f = e->flag;
    e->type = nextType;
    e->c[0] = nextC[0];
    e->c[1] = nextC[1];
    e->c[2] = nextC[2];
    e->flag = nextFlag;
    nextC[0] = nextC[1] = nextC[2] = 0.0;
    nextFlag = 0;
    switch (t) {
      case kGrElmArc2p:
        nextType = kGrElmArc2p;
        // Travelled backwards, a curve to the right becomes one to the left, hence the sign; which
        // of the two arcs is meant does not change.
        nextC[0] = -c[0];
        nextFlag = f;
        break;
      case kGrElmClothoid:
        nextType = kGrElmClothoid;
        // The old end radius comes first now, and both change side: radii 100 and 300 become -300
        // and -100. The parameter stays.
        nextC[0] = -c[1];
        nextC[1] = -c[0];
        nextC[2] = c[2];
        break;
      case kGrElmArc3p:
        // For start S, middle M and end E, S makes M the middle again and leaves the start kind in
        // afterType. M then passes that kind to E, so the new arc runs E, M, S.
        nextType = kGrElmArc3pMid;
        afterType = kGrElmArc3p;
        break;
      case kGrElmArc3pMid:
        nextType = afterType;
        afterType = kGrElmStraight;
        break;
      case kGrElmInvisible:
        nextType = kGrElmInvisible;
        break;
      case kGrElmEnd:
        nextType = following && following->next ? kGrElmEnd : kGrElmStraight;
        break;
      default:
        nextType = kGrElmStraight;
        break;
    }
    GrElm* tmp = e->next;
    // Swaps the links. The walk goes on through following, saved at the top, because next now
    // points backwards.
    e->next = e->prev;
    e->prev = tmp;
    e = following;
  }
  GrElm* tmp = line->first;
  line->first = line->last;
  line->last = tmp;
  grLineChanged(line);
}

// Walks the whole chain, since an element has no link to its line; the cost grows with the number
// of elements.
bool inLine(const GrLine* line, const GrElm* e) {
  for (const GrElm* x = line->first; x; x = x->next) {
    if (x == e) return true;
  }
  return false;
}

// Brings an angle into one positive turn: fmod keeps the sign, so -pi/2 stays -pi/2 and is then
// raised to 3pi/2.
double normAngle(double a) {
  a = std::fmod(a, kGeoTwoPi);
  if (a < 0) a += kGeoTwoPi;
  return a;
}

void addArcToBox(GeoBox2d* box, const GeoPoint2d& c, double r, double a0, double sweep) {
  // Quadrant points of the circle that the sweep passes.
  for (int q = 0; q < 4; ++q) {
    double a = q * kGeoHalfPi;
    // The distance from the start angle to the quadrant point, measured in the direction of the
    // sweep. For a start of pi/4 and a sweep of pi/2, the point at pi/2 lies pi/4 along and
    // counts, while the one at 0 lies 7pi/4 along and does not.
    double rel = sweep >= 0 ? normAngle(a - a0) : normAngle(a0 - a);
    if (rel <= std::fabs(sweep)) grBoxAdd(box, c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
}

// Adds the element's point and the bulge of an arc starting there. The far end is not added here
// but when the walk reaches the next element, so callers have to visit that one too.
void addElmToBox(const GrLine* line, const GrElm* e, GeoBox2d* box) {
  grBoxAdd(box, e->xy.x, e->xy.y);
  if (!e->next) return;
  GeoPoint2d c;
  double a0, sweep, r;
  if (e->type == kGrElmArc2p) {
    if (grArc2p(e->xy, e->next->xy, e->c[0], e->flag, &c, &a0, &sweep)) {
      addArcToBox(box, c, std::fabs(e->c[0]), a0, sweep);
    }
  } else if (e->type == kGrElmArc3p && e->next->type == kGrElmArc3pMid && e->next->next) {
    if (grArc3p(e->xy, e->next->xy, e->next->next->xy, &c, &r, &a0, &sweep)) {
      addArcToBox(box, c, std::fabs(r), a0, sweep);
    }
  }
  (void)line;
}

void calcExtent(const GrLine* line, GeoBox2d* box) {
  grBoxEmpty(box);
  for (const GrElm* e = line->first; e; e = e->next) addElmToBox(line, e, box);
}

// Appends src's elements to dst. The count read beforehand ends the walk, so a line of 3 elements
// added to itself ends with 6 instead of growing without end.
bool addElements(GrLine* dst, const GrLine* src) {
  if (!dst || !src) return false;
  int n = src->count;  // src may be dst
  const GrElm* e = src->first;
  // Passes the visible height, because dst does not take over src's one height and would otherwise
  // show the stored z.
  for (int i = 0; i < n && e; ++i, e = e->next) appendCopy(dst, src, e, effZ(src, e));
  return true;
}

// Turns a temporary copy round, so src stays untouched and may be dst itself.
bool addElementsReverse(GrLine* dst, const GrLine* src) {
  if (!dst || !src) return false;
  GrLine* tmp = grLineClone(src, 0, src->elmDataSize);
  reverseInPlace(tmp);
  bool ok = addElements(dst, tmp);
  grObjectFree(tmp);
  return ok;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Shared helpers

void grBoxEmpty(GeoBox2d* box) {
  box->minX = box->minY = kGeoBoxEmptyMin;
  box->maxX = box->maxY = kGeoBoxEmptyMax;
}

// Four separate tests, as a first point has to set both the minimum and the maximum. A NaN
// coordinate fails its comparisons and changes nothing.
void grBoxAdd(GeoBox2d* box, double x, double y) {
  if (x < box->minX) box->minX = x;
  if (y < box->minY) box->minY = y;
  if (x > box->maxX) box->maxX = x;
  if (y > box->maxY) box->maxY = y;
}

// A positive radius travels clockwise, a negative one counter-clockwise. From (0,0) to (2,0) with
// radius 1 the centre is (1,0), the start angle pi and the sweep -pi, which passes over (1,1).
bool grArc2p(const GeoPoint2d& a, const GeoPoint2d& b, double radius, int largeArc, GeoPoint2d* centre,
             double* startAngle, double* sweep) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double chord = std::hypot(dx, dy);
  double r = std::fabs(radius);
  if (chord <= 0.0 || r <= 0.0) return false;
  double half = chord / 2;
  // Distance from the chord's middle to the centre: radius 13 and chord 10 give 12. A radius
  // shorter than half the chord cannot span it; the centre then falls on the middle and the arc
  // becomes a half circle.
  double h = r > half ? std::sqrt(r * r - half * half) : 0.0;
  if (r < half) r = half;
  // Right-hand normal of the chord.
  double nx = dy / chord, ny = -dx / chord;
  double side = radius > 0 ? 1.0 : -1.0;  // centre right of travel for a positive radius
  // Two circles of the same radius pass through both points; the long way round in the same
  // direction belongs to the one with its centre on the other side.
  if (largeArc) side = -side;
  centre->x = a.x + dx / 2 + nx * h * side;
  centre->y = a.y + dy / 2 + ny * h * side;
  double a0 = std::atan2(a.y - centre->y, a.x - centre->x);
  double a1 = std::atan2(b.y - centre->y, b.x - centre->x);
  double s = radius > 0 ? -normAngle(a0 - a1) : normAngle(a1 - a0);
  if (s == 0.0) s = radius > 0 ? -kGeoTwoPi : kGeoTwoPi;
  *startAngle = a0;
  *sweep = s;
  return true;
}

// Finds the circle's centre relative to a. For (0,0), (1,1), (2,0), d is -4, the centre (1,0), the
// radius 1 and the sweep -pi. The radius is positive for clockwise arcs, the same convention as in
// grArc2p.
bool grArc3p(const GeoPoint2d& a, const GeoPoint2d& m, const GeoPoint2d& b, GeoPoint2d* centre,
             double* radius, double* startAngle, double* sweep) {
  double bx = m.x - a.x, by = m.y - a.y, cx = b.x - a.x, cy = b.y - a.y;
  double d = 2.0 * (bx * cy - by * cx);
  // d is four times the signed area of the triangle of the points; close to zero they lie on a
  // line or coincide, and dividing by it would give no usable centre.
  if (std::fabs(d) < 1e-12) return false;
  double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
  centre->x = a.x + ux;
  centre->y = a.y + uy;
  double r = std::hypot(ux, uy);
  bool clockwise = d < 0;  // the middle point lies right of the chord direction's left turn
  double a0 = std::atan2(a.y - centre->y, a.x - centre->x);
  double a1 = std::atan2(b.y - centre->y, b.x - centre->x);
  *startAngle = a0;
  *sweep = clockwise ? -normAngle(a0 - a1) : normAngle(a1 - a0);
  *radius = clockwise ? r : -r;
  return true;
}

// Works on a const line because both measures are mutable. Only the marks are cleared; the old
// contents stay until they are rebuilt.
void grLineChanged(const GrLine* line) {
  line->extentValid = false;
  line->stations.valid = false;
}

// Makes a free-standing line that the caller owns. The user record is counted in words of 8 bytes,
// so 3 words give 24 bytes, all zero.
GrLine* grLineNew(int lineDataWords, int elmDataSize, bool is3d) {
  GrLine* line = new GrLine();
  line->kind = kGrKindLine;
  line->is3d = is3d;
  setDataSize(line, elmDataSize);
  if (lineDataWords > 0) {
    line->userDataSize = lineDataWords * 8;
    line->userData = std::calloc(static_cast<size_t>(lineDataWords), 8);
    if (!line->userData) {
      // A plain delete is enough here, as the pool has no chunks before the first element.
      delete line;
      throw std::bad_alloc();
    }
  }
  return line;
}

// Takes the larger of the wanted and the source's block size, so the source's data fits whole. The
// user record is new and zero, and field values are not copied.
GrLine* grLineClone(const GrLine* src, int lineDataWords, int elmDataSize) {
  int size = roundData(elmDataSize) > src->elmDataSize ? roundData(elmDataSize) : src->elmDataSize;
  GrLine* line = grLineNew(lineDataWords, size, src->is3d);
  boLiLineCopy(line, src);
  // Identity is set here because boLiLineCopy leaves the id and GUID of its target alone.
  line->id = src->id;
  grCopyGuid(line->guid, src->guid);
  return line;
}

// Frees what hangs on the line but not the line itself. The element links still point into
// released memory, so the line must not be walked afterwards.
void grLineFreeParts(GrLine* line) {
  poolRelease(&line->pool);
  std::free(line->userData);
  line->userData = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Creation and copies

GrLine* LiLineCreate(int lineDataWords, int elmDataSize, int is3d) {
  return grLineNew(lineDataWords, elmDataSize, is3d != 0);
}

GrPolygon* YgPolygonCreate(int lineDataWords, int elmDataSize, int is3d) {
  GrLine* line = grLineNew(lineDataWords, elmDataSize, is3d != 0);
  line->polygon = true;
  return line;
}

void vLiLineDelete(GrLine* line) {
  if (!line) return;
  // A line in a set is taken out first, or the set's chain would keep pointing at freed memory.
  if (line->owner) grSetUnlink(line);
  grObjectFree(line);
}

void vYgPolygonDelete(GrPolygon* polygon) { vLiLineDelete(polygon); }

// Replaces elements, height, marks and label; id, GUID, field values and user record of dst stay.
// Copying a line onto itself is refused, since the next step would delete the source.
bool boLiLineCopy(GrLine* dst, const GrLine* src) {
  if (!dst || !src || dst == src) return false;
  deleteAllElms(dst);
  // The copy keeps the larger of the two data block sizes: dst's owner may write blocks of the size
  // dst was made with, and src's data must fit whole.
  if (src->elmDataSize > dst->elmDataSize) setDataSize(dst, src->elmDataSize);
  dst->is3d = src->is3d;
  dst->hasHeight = src->hasHeight;
  dst->height = src->height;
  dst->polygon = src->polygon;
  dst->label = src->label;
  // Uses the stored z rather than the visible one: the height setting was copied above, so the
  // stored heights survive beneath it.
  for (const GrElm* e = src->first; e; e = e->next) appendCopy(dst, src, e, e->z);
  return true;
}

bool boYgPolygonCopy(GrPolygon* dst, const GrPolygon* src) {
  if (!boLiLineCopy(dst, src)) return false;
  // The copy took over the source's mark, which is not set when the source is an open line.
  dst->polygon = true;
  grLineChanged(dst);  // the last element of each part now closes its ring
  return true;
}

// Replaces the elements only: dst keeps its polygon mark, label and block size, and longer source
// blocks are cut to fit.
bool boYgPolygonElmsCopy(GrPolygon* dst, const GrLine* src) {
  if (!dst || !src || dst == src) return false;
  deleteAllElms(dst);
  return addElements(dst, src);
}

bool boLiLineAddElements(GrLine* dst, const GrLine* src) { return addElements(dst, src); }
bool boLiLineAddElementsReverse(GrLine* dst, const GrLine* src) { return addElementsReverse(dst, src); }
bool boYgPolygonAddElements(GrPolygon* dst, const GrLine* src) { return addElements(dst, src); }
bool boYgPolygonAddElementsReverse(GrPolygon* dst, const GrLine* src) {
  return addElementsReverse(dst, src);
}

// Appends the elements from one to the other, both included, without emptying dst first. If to is
// null or does not follow from, the copy runs to the end of the chain.
bool boLiLineElmsCopyFromTo(GrLine* dst, const GrLine* src, const GrElm* from, const GrElm* to) {
  if (!dst || !src || !from || dst == src) return false;
  for (const GrElm* e = from; e; e = e->next) {
    appendCopy(dst, src, e, effZ(src, e));
    if (e == to) break;
  }
  return true;
}

void vLiLineReverse(GrLine* line) {
  if (line) reverseInPlace(line);
}

void vYgPolygonReverse(GrPolygon* polygon) { vLiLineReverse(polygon); }

// ---------------------------------------------------------------------------------------------------
// Properties

bool boLiLineIs3d(const GrLine* line) { return line && line->is3d; }

void vLiLineSetAs3d(GrLine* line) {
  if (!line || line->is3d) return;
  if (line->hasHeight) {
    // effZ ignores the one height on a 3D line, so it is written into the elements before the line
    // changes over.
    for (GrElm* e = line->first; e; e = e->next) e->z = line->height;
  }
  line->is3d = true;
  line->hasHeight = false;
}

void vLiLineSetAs2d(GrLine* line) {
  // The element heights stay stored and visible until a single height is set.
  if (line) line->is3d = false;
}

bool boLiLineGetHeight(const GrLine* line, double* height) {
  if (!line || line->is3d || !line->hasHeight) return false;
  if (height) *height = line->height;
  return true;
}

void vLiLineSetHeight(GrLine* line, double height) {
  if (!line || line->is3d) return;
  line->hasHeight = true;
  // Lies over the element heights without overwriting them, so vLiLineClearHeight brings them
  // back.
  line->height = height;
}

void vLiLineClearHeight(GrLine* line) {
  if (line) line->hasHeight = false;
}

bool boLiLineIsPolygon(const GrLine* line) { return line && line->polygon; }

void vLiLineSetAsPolygon(GrLine* line, int on) {
  if (!line) return;
  line->polygon = on != 0;
  grLineChanged(line);  // the closing stretches come or go
}

bool boLiLineHasOnlyStraightElements(const GrLine* line) {
  if (!line) return true;
  for (const GrElm* e = line->first; e; e = e->next) {
    // The kind as read, not as stored: a curve kind left on the last element has no stretch and
    // does not count.
    int t = LiElmGetType(e);
    if (t != kGrElmStraight && t != kGrElmInvisible && t != kGrElmEnd) return false;
  }
  return true;
}

// Works on visible heights, so a 2D line with one height returns it as both values. An empty line
// gives false and leaves the outputs unset.
bool boLiLineCalcMinMaxHeight(const GrLine* line, double* minZ, double* maxZ) {
  if (!line || !line->first) return false;
  double lo = effZ(line, line->first), hi = lo;
  for (const GrElm* e = line->first->next; e; e = e->next) {
    double z = effZ(line, e);
    if (z < lo) lo = z;
    if (z > hi) hi = z;
  }
  if (minZ) *minZ = lo;
  if (maxZ) *maxZ = hi;
  return true;
}

void* LiLineGetData(const GrLine* line) { return line ? line->userData : nullptr; }
int iLiLineGetDataSize(const GrLine* line) { return line ? line->userDataSize : 0; }
int iLiLineGetElmDataSize(const GrLine* line) { return line ? line->elmDataSize : 0; }

// ---------------------------------------------------------------------------------------------------
// Identity

long lLiLineGetID(const GrLine* line) { return line ? line->id : 0; }

// The set is not consulted, so an id already in use there goes unnoticed.
void vLiLineSetID(GrLineSet*, GrLine* line, long id) {
  if (line) line->id = id;
}

void vLiLineGetGuid(const GrLine* line, char* guid) {
  if (!guid) return;
  grCopyGuid(guid, line ? line->guid : "");
}

const char* sLiLineGetGuid(const GrLine* line) { return line ? line->guid : ""; }

void vLiLineSetGuid(GrLine* line, const char* guid) {
  if (line) grCopyGuid(line->guid, guid);
}

// The text belongs to the line; the pointer is good until the label changes or the line is
// deleted.
const char* sLiLineGetLabel(const GrLine* line) { return line ? line->label.c_str() : ""; }

void vLiLineSetLabel(GrLine* line, const char* label) {
  if (line) line->label = label ? label : "";
}

long lYgPolygonGetID(const GrPolygon* polygon) { return lLiLineGetID(polygon); }
void vYgPolygonSetID(GrPolygonSet* set, GrPolygon* polygon, long id) { vLiLineSetID(set, polygon, id); }
void vYgPolygonGetGuid(const GrPolygon* polygon, char* guid) { vLiLineGetGuid(polygon, guid); }
void vYgPolygonSetGuid(GrPolygon* polygon, const char* guid) { vLiLineSetGuid(polygon, guid); }
const char* sYgPolygonGetLabel(const GrPolygon* polygon) { return sLiLineGetLabel(polygon); }
void vYgPolygonSetLabel(GrPolygon* polygon, const char* label) { vLiLineSetLabel(polygon, label); }

// ---------------------------------------------------------------------------------------------------
// Extents

void vLiLineGetExtent(const GrLine* line, GeoBox2d* box) {
  if (!box) return;
  if (!line) {
    grBoxEmpty(box);
    return;
  }
  // The extent is rebuilt at the first question after a change. This writes to the line although
  // it is const, so threads asking the same line need a lock of their own.
  if (!line->extentValid) {
    calcExtent(line, &line->extent);
    line->extentValid = true;
  }
  *box = line->extent;
}

// Measures afresh and neither reads nor renews the kept extent.
void vLiLineCalcExtent(const GrLine* line, GeoBox2d* box) {
  if (!box) return;
  grBoxEmpty(box);
  if (line) calcExtent(line, box);
}

void vLiLineSetCalcExtent(GrLine* line) {
  if (!line) return;
  calcExtent(line, &line->extent);
  line->extentValid = true;
}

void vLiLinePartGetExtent(const GrLine* line, const GrElm* partFirst, GeoBox2d* box) {
  if (!box) return;
  grBoxEmpty(box);
  if (!line) return;
  for (const GrElm* e = partFirst; e; e = e->next) {
    int t = LiElmGetType(e);
    if (t == kGrElmInvisible || t == kGrElmEnd) {
      // The part's last element gives its point only, because the stretch after it leads to
      // another part.
      grBoxAdd(box, e->xy.x, e->xy.y);
      break;
    }
    addElmToBox(line, e, box);
  }
}

void vYgPolygonGetExtent(const GrPolygon* polygon, GeoBox2d* box) { vLiLineGetExtent(polygon, box); }

// ---------------------------------------------------------------------------------------------------
// Walking

GrElm* LiElmGetFirst(const GrLine* line) { return line ? line->first : nullptr; }
GrElm* LiElmGetLast(const GrLine* line) { return line ? line->last : nullptr; }
GrElm* LiElmGetNext(const GrElm* elm) { return elm ? elm->next : nullptr; }
GrElm* LiElmGetPrev(const GrLine*, const GrElm* elm) { return elm ? elm->prev : nullptr; }
int iLiElmGetCount(const GrLine* line) { return line ? line->count : 0; }
GrElm* YgElmGetFirst(const GrPolygon* polygon) { return LiElmGetFirst(polygon); }
GrElm* YgElmGetLast(const GrPolygon* polygon) { return LiElmGetLast(polygon); }
GrElm* YgElmGetNext(const GrElm* elm) { return LiElmGetNext(elm); }
GrElm* YgElmGetPrev(const GrPolygon* polygon, const GrElm* elm) { return LiElmGetPrev(polygon, elm); }
int iYgElmGetCount(const GrPolygon* polygon) { return iLiElmGetCount(polygon); }

int LiElmGetType(const GrElm* elm) {
  if (!elm) return -1;
  // The last element has no stretch, so it reads as the end whatever is stored. The stored kind
  // remains and counts again if an element is added behind it, unless it was the end mark.
  if (!elm->next && elm->type != kGrElmInvisible) return kGrElmEnd;
  return elm->type;
}

bool boLiElmSetType(GrLine* line, GrElm* elm, int type) {
  if (!line || !elm) return false;
  switch (type) {
    case kGrElmStraight:
    case kGrElmInvisible:
    case kGrElmEnd:
      setKind(elm, type);
      break;
    case kGrElmArc2p:
    case kGrElmClothoid:
      // A curve needs a point to run to, so the last element is refused.
      if (!elm->next) return false;
      // The curve values are zero after this; an arc has no usable radius until boLiElmSet2pArc
      // gives it one.
      setKind(elm, type);
      break;
    case kGrElmArc3p:
      // Returns directly, since the call has its own checks and drops the kept measures itself.
      return boLiElmSet3pArc(line, elm);
    case kGrElmArc3pMid:
      if (!elm->prev || elm->prev->type != kGrElmArc3p) return false;
      elm->type = type;
      clearCurve(elm);
      break;
    default:
      return false;
  }
  grLineChanged(line);
  return true;
}

int YgElmGetType(const GrElm* elm) { return LiElmGetType(elm); }
bool boYgElmSetType(GrPolygon* polygon, GrElm* elm, int type) { return boLiElmSetType(polygon, elm, type); }

// ---------------------------------------------------------------------------------------------------
// Points

namespace {

// The element where e's stretch ends. For points A, B, C, the stretch of C ends at A in a polygon
// and has no end in an open line. In an open line an invisible stretch still leads to the next
// part's first point.
const GrElm* endElm(const GrLine* line, const GrElm* e) {
  if (e->next && !(line->polygon && (e->type == kGrElmInvisible || e->type == kGrElmEnd))) return e->next;
  if (!line->polygon) return nullptr;
  // Closing stretch of a ring: back to the part's first element.
  const GrElm* f = e;
  while (f->prev && f->prev->type != kGrElmInvisible) f = f->prev;
  return f;
}

}  // namespace

void vLiElmGetP(const GrLine* line, const GrElm* elm, GeoPoint3d* p) {
  if (!line || !elm || !p) return;
  *p = {elm->xy.x, elm->xy.y, effZ(line, elm)};
}

void vLiElmGetP2d(const GrLine* line, const GrElm* elm, GeoPoint2d* p) {
  if (!line || !elm || !p) return;
  *p = elm->xy;
}

void vLiElmGetEndP(const GrLine* line, const GrElm* elm, GeoPoint3d* p) {
  if (!line || !elm || !p) return;
  const GrElm* e = endElm(line, elm);
  // A stretch without an end yields its own start point, unlike pLiElmGetEndP2d, which returns
  // null there.
  if (!e) e = elm;
  *p = {e->xy.x, e->xy.y, effZ(line, e)};
}

void vLiElmGetEndP2d(const GrLine* line, const GrElm* elm, GeoPoint2d* p) {
  if (!line || !elm || !p) return;
  const GrElm* e = endElm(line, elm);
  *p = e ? e->xy : elm->xy;
}

const GeoPoint2d* pLiElmGetP2d(const GrLine* line, const GrElm* elm) {
  // Points into the element itself, so it follows later moves and is dangling once the element is
  // deleted.
  return line && elm ? &elm->xy : nullptr;
}

const GeoPoint2d* pLiElmGetEndP2d(const GrLine* line, const GrElm* elm) {
  if (!line || !elm) return nullptr;
  const GrElm* e = endElm(line, elm);
  return e ? &e->xy : nullptr;
}

void vLiElmSetP(GrLine* line, GrElm* elm, const GeoPoint3d& p) {
  if (!line || !elm) return;
  elm->xy = {p.x, p.y};
  elm->z = p.z;
  grLineChanged(line);
}

void vLiElmSetP2d(GrLine* line, GrElm* elm, const GeoPoint2d& p) {
  if (!line || !elm) return;
  elm->xy = p;
  grLineChanged(line);
}

bool boLiElmSetZ(GrLine* line, GrElm* elm, double z) {
  if (!line || !elm) return false;
  // The kept measures are plan measures, so a change of height does not drop them.
  elm->z = z;
  return true;
}

void vYgElmGetP2d(const GrPolygon* polygon, const GrElm* elm, GeoPoint2d* p) { vLiElmGetP2d(polygon, elm, p); }
void vYgElmSetP2d(GrPolygon* polygon, GrElm* elm, const GeoPoint2d& p) { vLiElmSetP2d(polygon, elm, p); }
const GeoPoint2d* pYgElmGetP2d(const GrPolygon* polygon, const GrElm* elm) { return pLiElmGetP2d(polygon, elm); }

void* LiElmGetData(const GrLine*, const GrElm* elm) { return elm ? elmData(elm) : nullptr; }

// ---------------------------------------------------------------------------------------------------
// Curves

bool boLiElmSet2pArc(GrLine* line, GrElm* elm, double radius, int largeArc) {
  if (!line || !elm || !elm->next) return false;
  setKind(elm, kGrElmArc2p);
  // Set after setKind, which clears the curve values.
  elm->c[0] = radius;
  elm->flag = largeArc ? 1 : 0;
  grLineChanged(line);
  return true;
}

bool boLiElmGet2pArc(const GrLine* line, const GrElm* elm, double* radius, int* largeArc) {
  if (!line || !elm || LiElmGetType(elm) != kGrElmArc2p) return false;
  if (radius) *radius = elm->c[0];
  if (largeArc) *largeArc = elm->flag;
  return true;
}

bool boLiElmSet3pArc(GrLine* line, GrElm* elm) {
  // The arc needs a middle and an end point, thus two elements after this one.
  if (!line || !elm || !elm->next || !elm->next->next) return false;
  setKind(elm, kGrElmArc3p);
  setKind(elm->next, kGrElmStraight);
  elm->next->type = kGrElmArc3pMid;
  grLineChanged(line);
  return true;
}

bool boLiElmGet3pArcP2(const GrLine* line, const GrElm* elm, GeoPoint3d* middle) {
  if (!line || !elm || elm->type != kGrElmArc3p || !elm->next || elm->next->type != kGrElmArc3pMid) {
    return false;
  }
  if (middle) vLiElmGetP(line, elm->next, middle);
  return true;
}

bool boLiElmSetClotoide(GrLine* line, GrElm* elm, double startRadius, double endRadius, double parameter) {
  if (!line || !elm || !elm->next) return false;
  setKind(elm, kGrElmClothoid);
  elm->c[0] = startRadius;
  elm->c[1] = endRadius;
  elm->c[2] = parameter;
  grLineChanged(line);
  return true;
}

bool boLiElmGetClotoide(const GrLine* line, const GrElm* elm, double* startRadius, double* endRadius,
                        double* parameter) {
  if (!line || !elm || LiElmGetType(elm) != kGrElmClothoid) return false;
  if (startRadius) *startRadius = elm->c[0];
  if (endRadius) *endRadius = elm->c[1];
  if (parameter) *parameter = elm->c[2];
  return true;
}

bool boLiElmGetRadius(const GrLine* line, const GrElm* elm, double* radius, int* largeArc) {
  if (!line || !elm) return false;
  int t = LiElmGetType(elm);
  if (t == kGrElmArc2p) return boLiElmGet2pArc(line, elm, radius, largeArc);
  // The radius of a three-point arc is not stored but worked out from its points; points on one
  // line have none and give false.
  if (t != kGrElmArc3p || !elm->next || !elm->next->next) return false;
  GeoPoint2d c;
  double r, a0, sweep;
  if (!grArc3p(elm->xy, elm->next->xy, elm->next->next->xy, &c, &r, &a0, &sweep)) return false;
  if (radius) *radius = r;
  if (largeArc) *largeArc = std::fabs(sweep) > kGeoPi ? 1 : 0;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Building and deleting

GrElm* LiLineAddP(GrLine* line, GrElm* before, const GeoPoint3d& p) {
  if (!line) return nullptr;
  return linkNew(line, before, {p.x, p.y}, p.z);
}

GrElm* LiLineAddP2d(GrLine* line, GrElm* before, const GeoPoint2d& p) {
  if (!line) return nullptr;
  // A height of 0 is stored; a 2D line with one height shows that height instead.
  return linkNew(line, before, p, 0.0);
}

GrElm* LiLineAddPInvisible(GrLine* line, GrElm* before, const GeoPoint3d& p) {
  GrElm* e = LiLineAddP(line, before, p);
  // The gap is a property of the stretch before the new point, so the mark goes on the element
  // before it. On an empty line there is none, and the point simply starts the first part.
  if (e && e->prev) setKind(e->prev, kGrElmInvisible);
  return e;
}

GrElm* LiLineAddArc2PTo(GrLine* line, GrElm* before, const GeoPoint3d& p, double radius, int largeArc) {
  GrElm* e = LiLineAddP(line, before, p);
  // The curve belongs to the start of the stretch, here the element before the new one. Without
  // one the radius is ignored.
  if (e && e->prev) boLiElmSet2pArc(line, e->prev, radius, largeArc);
  return e;
}

GrElm* YgPolygonAddP(GrPolygon* polygon, GrElm* before, const GeoPoint3d& p) {
  return LiLineAddP(polygon, before, p);
}

GrElm* YgPolygonAddP2d(GrPolygon* polygon, GrElm* before, const GeoPoint2d& p) {
  return LiLineAddP2d(polygon, before, p);
}

void vLiLineDeleteElm(GrLine* line, GrElm* elm) {
  if (line && elm) unlinkFree(line, elm);
}

void vLiLineDeleteNextElm(GrLine* line, GrElm* elm, int) {
  if (!line) return;
  // With no element given, the first one of the line goes, so the head can be deleted the same
  // way.
  GrElm* e = elm ? elm->next : line->first;
  if (e) unlinkFree(line, e);
}

void vLiLineDeleteElms(GrLine* line) {
  if (line) deleteAllElms(line);
}

void vYgPolygonDeleteElm(GrPolygon* polygon, GrElm* elm) { vLiLineDeleteElm(polygon, elm); }
void vYgPolygonDeleteElms(GrPolygon* polygon) { vLiLineDeleteElms(polygon); }

void vYgPolygonListMoveElm(GrLine* line, GrElm* elm, GrElm* before) {
  // Linking an element before itself would tie the chain into a loop. Both elements must belong to
  // the line, which is not checked here.
  if (!line || !elm || elm == before) return;
  // The element takes its kind and curve along, so they now shape the stretch to its new follower.
  // The count stays right, as nothing is made or freed.
  grChainUnlink(line, elm);
  grChainLink(line, elm, before);
  grLineChanged(line);
}

bool boYgPolygonListSetStartPoint(GrLine* line, GrElm* elm) {
  if (!line || !elm || !inLine(line, elm)) return false;
  if (elm == line->first) return true;
  GrElm* oldFirst = line->first;
  GrElm* oldLast = line->last;
  // Exists for certain, because the first element returned above.
  GrElm* newLast = elm->prev;
  // The old last element moves into the middle of the chain, where an end mark would break it.
  if (oldLast->type == kGrElmEnd) oldLast->type = kGrElmStraight;
  // Joins the chain into a loop, then cuts it before elm: A, B, C, D started at C becomes C, D, A,
  // B. No element is copied, so pointers to them stay good.
  oldLast->next = oldFirst;
  oldFirst->prev = oldLast;
  newLast->next = nullptr;
  elm->prev = nullptr;
  line->first = elm;
  line->last = newLast;
  grLineChanged(line);
  return true;
}
