// The registry of road-file sections, in writing order: one line per section,
// SF_FILE_SECTION(section object, reading rank). Sections are read in ascending rank; the ranks differ
// from the list order where the reader needs another part first (road-type parameters before the
// dimensioning parameters; tunnels and ditch parameters after the KORVA special gradings; closed
// ditches and string-line layers last). The commented lines mark the place of sections that are not
// part of the system yet: adding one is defining its object and removing the comment marks.
//
// Older-file conversions follow as SF_FILE_FIXUP(object), run in list order after all sections.
//
// This file is included with the two macros defined; it has no include guard on purpose.

SF_FILE_SECTION(kSfSectAdmData, 10)
SF_FILE_SECTION(kSfSectHyperlinks, 20)
SF_FILE_SECTION(kSfSectLineFields, 30)
SF_FILE_SECTION(kSfSectVerLine, 40)
SF_FILE_SECTION(kSfSectDiffAltitudes, 50)
SF_FILE_SECTION(kSfSectChainEquations, 60)
SF_FILE_SECTION(kSfSectSectParams, 70)
SF_FILE_SECTION(kSfSectTriangParams, 80)
SF_FILE_SECTION(kSfSectCrossSections, 90)
SF_FILE_SECTION(kSfSectCsectMassLines, 100)
SF_FILE_SECTION(kSfSectLongSections, 110)
SF_FILE_SECTION(kSfSectLsectMassLines, 120)
SF_FILE_SECTION(kSfSectRoadDimParams, 130)
SF_FILE_SECTION(kSfSectRoadClassParams, 125)
SF_FILE_SECTION(kSfSectNrmParams, 140)
SF_FILE_SECTION(kSfSectMassCalc, 150)
SF_FILE_SECTION(kSfSectChainData, 160)
SF_FILE_SECTION(kSfSectLayerNames, 170)
SF_FILE_SECTION(kSfSectBimAttributesData, 175)
SF_FILE_SECTION(kSfSectCsectMassTypes, 180)
SF_FILE_SECTION(kSfSectLsectMassTypes, 190)
SF_FILE_SECTION(kSfSectCsectAnnotTypes, 200)
SF_FILE_SECTION(kSfSectLsectAnnotTypes, 210)
// SF_FILE_SECTION(kSfSectBimAttributesSchema, 220)  (written, never read)
SF_FILE_SECTION(kSfSectTunnelData, 900)
SF_FILE_SECTION(kSfSectTunnelBlocks, 910)
SF_FILE_SECTION(kSfSectTunnelBlockInserts, 920)
SF_FILE_SECTION(kSfSectTunnelParamData, 930)
SF_FILE_SECTION(kSfSectDitchParamData, 940)
// From here on every section carries kSfSectNeedsDesign.
SF_FILE_SECTION(kSfSectSurfGenBuildSettings, 300)
SF_FILE_SECTION(kSfSectSurfGen, 310)
SF_FILE_SECTION(kSfSectRockBenchs, 320)
SF_FILE_SECTION(kSfSectMinDitchDepths, 330)
SF_FILE_SECTION(kSfSectLandscapings, 340)
SF_FILE_SECTION(kSfSectPavement, 350)
SF_FILE_SECTION(kSfSectSuperstruct, 355)            // never written; read unless PAVEMENT was found
SF_FILE_SECTION(kSfSectStoneExcavationSlopes, 360)
SF_FILE_SECTION(kSfSectDeepRockBlasts, 370)
SF_FILE_SECTION(kSfSectSideBoundaries, 380)
SF_FILE_SECTION(kSfSectFillDitches, 390)
SF_FILE_SECTION(kSfSectSurfaceBorderLines, 400)
SF_FILE_SECTION(kSfSectRemovalTopsoils, 410)
SF_FILE_SECTION(kSfSectUnsuitableSoils, 420)
SF_FILE_SECTION(kSfSectSoilCutPlasters, 430)
SF_FILE_SECTION(kSfSectErosionProtections, 440)
SF_FILE_SECTION(kSfSectSpecialGradings, 450)
SF_FILE_SECTION(kSfSectKorvaSpecialGradings, 460)
SF_FILE_SECTION(kSfSectClosedDitches, 990)
SF_FILE_SECTION(kSfSectStringLinesLayers, 995)     // declares its surface sections after itself

// Conversions of older files, in the order they run.
SF_FILE_FIXUP(kSfFixupSectPlanGeometry)
SF_FILE_FIXUP(kSfFixupOldPointCodes)
SF_FILE_FIXUP(kSfFixupFlag8Sections)
SF_FILE_FIXUP(kSfFixupParams9001)
SF_FILE_FIXUP(kSfFixupLegacyCodes)
SF_FILE_FIXUP(kSfFixupSideBoundsFromParams)
SF_FILE_FIXUP(kSfFixupLegacyLayers)
SF_FILE_FIXUP(kSfFixupLegacyBorderLines)
