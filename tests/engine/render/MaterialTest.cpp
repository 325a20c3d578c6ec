// Materials: named properties, queues, and the shared-versus-own copy rule of renderers.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

// Checks what a material stores under a name, how its queue decides blending, how copies behave
// and which materials the global list holds. The renderer tests follow one rule: sharedMaterial
// reads the common material, while material and materials swap in a copy for that renderer on
// first access. Edits to a shared material therefore reach every renderer using it until one has a
// copy of its own.
TEST(MaterialProperties, NamedColoursAndFloats) {
    Material m(ShaderKind::Lit, Color::Red());
    EXPECT_EQ(m.GetColor("_Color"), Color::Red());
    m.SetColor("_Color", Color::Blue());
    EXPECT_EQ(m.color(), Color::Blue());
    m.SetColor("_ReflectColor", Color(1, 1, 1, 0.5f));
    EXPECT_EQ(m.reflectColor(), Color(1, 1, 1, 0.5f));
    m.SetColor("_Emission", Color::Green());
    EXPECT_EQ(m.GetColor("_Emission"), Color::Green());
    // A name the material does not know gives a default instead of an error: Clear for a colour, 0
    // for a float. HasProperty is how to tell those from stored values.
    EXPECT_EQ(m.GetColor("_Nothing"), Color::Clear());
    m.SetFloat("_Width", 2.5f);
    m.SetFloat("_Width", 3.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Width"), 3.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.f);

    struct Case {
        ShaderKind kind;
        const char* property;
        bool has;
    };
    // Built-in names depend on the kind: Lit and Transparent know _ReflectColor, Unlit does not.
    // _Width is false here because these materials are fresh, and true for m below, which has set
    // it.
    const Case cases[] = {{ShaderKind::Lit, "_Color", true},
                          {ShaderKind::Lit, "_ReflectColor", true},
                          {ShaderKind::Unlit, "_ReflectColor", false},
                          {ShaderKind::Additive, "_MainTex", true},
                          {ShaderKind::Transparent, "_ReflectColor", true},
                          {ShaderKind::Unlit, "_Width", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Material(c.kind).HasProperty(c.property), c.has)
            << c.property << " on kind " << static_cast<int>(c.kind);
    EXPECT_TRUE(m.HasProperty("_Width"));
    EXPECT_TRUE(m.HasProperty("_Emission"));
}

TEST(MaterialProperties, RenderQueueFollowsTheShaderUnlessSet) {
    const std::pair<ShaderKind, int> cases[] = {{ShaderKind::Lit, 2000},
                                                {ShaderKind::Unlit, 2000},
                                                {ShaderKind::Transparent, 3000},
                                                {ShaderKind::UnlitTransparent, 3000},
                                                {ShaderKind::Additive, 3000}};
    for (auto [kind, queue] : cases) {
        Material m(kind);
        EXPECT_EQ(m.renderQueue(), queue);
        EXPECT_EQ(m.blended(), queue >= 2500);
    }
    Material m(ShaderKind::Lit);
    // An explicit queue overrides the shader's: at 3100 even a Lit material counts as blended.
    // Setting -1 hands the choice back to the shader, 2000 for Lit.
    m.setRenderQueue(3100);
    EXPECT_TRUE(m.blended());
    m.setRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
}

TEST(MaterialClone, CopiesPropertiesAndSharesTheTexture) {
    auto m = Material::Create(ShaderKind::Transparent, Color::Green());
    m->name = "glass";
    m->mainTexture = Texture::Solid(Color::White());
    m->SetFloat("_Width", 4);
    m->SetColor("_ReflectColor", Color::White());
    m->twoSided = true;
    auto c = m->Clone();
    EXPECT_NE(c, m);
    EXPECT_EQ(c->name, "glass (Instance)");
    EXPECT_EQ(c->shader, ShaderKind::Transparent);
    EXPECT_EQ(c->color(), Color::Green());
    EXPECT_EQ(c->reflectColor(), Color::White());
    EXPECT_FLOAT_EQ(c->GetFloat("_Width"), 4.f);
    EXPECT_TRUE(c->twoSided);
    // Both hold the same texture object, so a change to its pixels would show in both; the float
    // below is separate.
    EXPECT_EQ(c->mainTexture, m->mainTexture);
    c->SetFloat("_Width", 1);
    EXPECT_FLOAT_EQ(m->GetFloat("_Width"), 4.f);
}

TEST(MaterialClone, RendererMaterialIsItsOwnCopyMadeOnFirstAccess) {
    Engine engine;
    auto shared = Material::Create(ShaderKind::Lit, Color::White());
    auto mesh = MeshBuilder::Box(Vector3(1));
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>(mesh, shared);
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>(mesh, shared);

    EXPECT_EQ(a->sharedMaterial(), shared);
    EXPECT_FALSE(a->hasInstancedMaterials());
    shared->setColor(Color::Red()); // reaches every renderer sharing it
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());

    // This call is no plain getter: it makes the copy and installs it in the renderer. Holding the
    // pointer by value keeps the copy alive after setSharedMaterial replaces it below.
    const auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_TRUE(a->hasInstancedMaterials());
    EXPECT_EQ(own->color(), Color::Red());
    EXPECT_EQ(a->material(), own) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), own) << "after the copy, the renderer's material is its own";
    own->setColor(Color::Blue());
    EXPECT_EQ(shared->color(), Color::Red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Red());
    shared->setColor(Color::Green());
    EXPECT_EQ(a->material()->color(), Color::Blue()) << "no longer follows the shared one";

    // Setting a shared material again makes the renderer share it; setMaterial adopts one as its own.
    a->setSharedMaterial(shared);
    EXPECT_FALSE(a->hasInstancedMaterials());
    auto mine = Material::Create(ShaderKind::Unlit);
    // An adopted material comes back as it is: material() returns mine itself and not a clone of
    // it.
    b->setMaterial(mine);
    EXPECT_EQ(b->material(), mine);
}

TEST(MaterialClone, EverySlotIsCopiedForMultiMaterialRenderers) {
    Engine engine;
    auto body = Material::Create(ShaderKind::Lit, Color::Red());
    auto glass = Material::Create(ShaderKind::Transparent, Color(0, 0, 0, 0.5f));
    auto* r = GameObject::Create("car")->AddComponent<MeshRenderer>();
    r->mesh = MeshBuilder::Box(Vector3(1));
    r->setSharedMaterials({body, glass});
    // One call copies all slots; material() afterwards returns slot 0 of the same set and makes no
    // further copy.
    const auto& own = r->materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], body);
    EXPECT_NE(own[1], glass);
    EXPECT_EQ(own[1]->shader, ShaderKind::Transparent);
    EXPECT_EQ(r->material(), own[0]);
}

TEST(MaterialClone, WithoutAMaterialTheAccessorsGiveNull) {
    Engine engine;
    auto* r = GameObject::Create("empty")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_TRUE(r->materials().empty());
}

TEST(MaterialProperties, EveryLiveMaterialIsListedOnceCopiesIncluded) {
    // Other materials may be alive in the process, so the counts are taken relative to this one.
    const size_t before = Material::All().size();
    auto listed = [](const Material* m) { return std::count(Material::All().begin(), Material::All().end(), m); };
    {
        Material a(ShaderKind::Unlit);
        Material b(a);
        Material c;
        // c was already listed when it was constructed, so assignment must not list it again: a,
        // b, c and d make 4.
        c = a;
        auto d = a.Clone();
        EXPECT_EQ(Material::All().size(), before + 4);
        for (const Material* m : {&a, &b, &c, d.get()}) EXPECT_EQ(listed(m), 1);
        // Dropping the last pointer destroys the clone, which must take only its own entry out of
        // the list.
        d.reset();
        EXPECT_EQ(Material::All().size(), before + 3);
        EXPECT_EQ(listed(&c), 1);
    }
    EXPECT_EQ(Material::All().size(), before);
}
