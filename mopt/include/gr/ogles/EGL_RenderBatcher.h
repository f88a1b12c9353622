#ifndef GR_OGLES_EGL_RENDERBATCHER_H
#define GR_OGLES_EGL_RENDERBATCHER_H

#include <gr/Image.h>
#include <gr/RenderState2D.h>
#include <gr/Shader.h>
#include <lang/Ptr.h>
#include <lang/throwError.h>
#include <math/float2.h>
#include <math/float3.h>
#include <math/float4.h>
#include <stdlib.h>
#include <type_traits>

namespace gr
{

class Context;

/**
 * The batcher's vertex storage: a growable array of plain values that keeps its storage when
 * emptied, so that steady-state drawing allocates nothing. Appending hands out the new slots
 * to be written in place; emptying just forgets the size.
 */
template <class T>
class BatchArray
{
	static_assert(std::is_trivially_copyable<T>::value, "batch vertices are plain values");

public:
	BatchArray() : m_data(nullptr), m_size(0), m_capacity(0) {}
	~BatchArray() { free(m_data); }
	BatchArray(const BatchArray&) = delete;
	BatchArray& operator=(const BatchArray&) = delete;

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	const T& operator[](int i) const { return m_data[i]; }
	const T* begin() const { return m_data; }
	const T* end() const { return m_data + m_size; }

	/** n more slots at the end, to be written by the caller. */
	T* append(int n)
	{
		if (m_size + n > m_capacity)
			grow(m_size + n);
		T* p = m_data + m_size;
		m_size += n;
		return p;
	}

	void clear() { m_size = 0; }

private:
	T* m_data;
	int m_size;
	int m_capacity;

	void grow(int need)
	{
		int capacity = m_capacity * 2 > 64 ? m_capacity * 2 : 64;
		if (capacity < need)
			capacity = need;
		T* data = static_cast<T*>(realloc(m_data, sizeof(T) * size_t(capacity)));
		if (data == nullptr)
			lang::throw_OutOfMemoryException();
		m_data = data;
		m_capacity = capacity;
	}
};

/**
 * Collects the context's 2D drawing (lines, filled and textured quads) into batches and draws
 * each batch with one pooled dynamic primitive. Consecutive requests share a batch while their
 * kind, shader, image, line width (lines only), whether they bring texture coordinates and
 * colours, and the compared parts of the 2D state stay the same. Positions arrive in clip
 * space, so a batch is drawn with identity matrices. The context flushes the batcher before
 * every change that a pending batch depends on (viewport, render target, winding, clear,
 * present, a shader's begin) and drops its batch when it goes away.
 */
class EGL_RenderBatcher
{
public:
	enum Type
	{
		/** Each request adds one line (2 positions). */
		BATCH_LINES = 0,
		/** Each request adds one untextured quad (4 positions). */
		BATCH_FILLED = 1,
		/** Each request adds one textured quad (4 positions). */
		BATCH_IMAGE = 2
	};

	explicit EGL_RenderBatcher(Context* context);
	~EGL_RenderBatcher();

	EGL_RenderBatcher(const EGL_RenderBatcher&) = delete;
	EGL_RenderBatcher& operator=(const EGL_RenderBatcher&) = delete;

	/**
	 * Adds one request, flushing the pending batch first when the request cannot join it.
	 * Quads give their corners top-left, top-right, bottom-left, bottom-right; texture
	 * coordinates and colours (0..255 per channel) are optional, one per position.
	 */
	void render(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
		const math::float4* colors, Image* image, int lineWidth);

	/** Appends a request to the pending batch without testing whether it fits; starts a batch if none. */
	void add(Type type, Shader* shader, const math::float3* positions, const math::float2* texCoords,
		const math::float4* colors, Image* image, int lineWidth);

	/** Draws and empties the pending batch; returns at once while a flush or reset runs. */
	void flush();

	/** Empties the pending batch without drawing. */
	void reset();

	/** The image of the pending batch, or null. */
	Image* getImage() const { return m_image; }

	/** The pending batch: whether there is one, its kind, shader, line width and vertex arrays. */
	bool pending() const { return m_positions.size() > 0; }
	Type type() const { return m_type; }
	Shader* shader() const { return m_shader; }
	int lineWidth() const { return m_lineWidth; }
	const BatchArray<math::float3>& positions() const { return m_positions; }
	const BatchArray<math::float2>& texCoords() const { return m_texCoords; }
	const BatchArray<math::float4>& colors() const { return m_colors; }

private:
	RenderState2D m_state;
	Type m_type;
	Context* m_context;
	lang::Ptr<Image> m_image;
	lang::Ptr<Shader> m_shader;
	int m_lineWidth;
	BatchArray<math::float3> m_positions;
	BatchArray<math::float2> m_texCoords;
	BatchArray<math::float4> m_colors;
	bool m_flushEnabled;

	void draw();
	bool fits(Type type, Shader* shader, Image* image, bool texCoords, bool colors, int lineWidth,
		const RenderState2D& state) const;
};

} // gr

#endif
